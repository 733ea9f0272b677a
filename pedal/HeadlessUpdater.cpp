#include "pedal/HeadlessUpdater.h"

#include "midi/Midi.h"

namespace pedal
{

HeadlessUpdater::HeadlessUpdater(const app::Assembly::ViewFactory& makeView, Options options)
    : components({options.automatic, options.acknowledgements}, makeView,
                 [this, &options]
                 {
                     auto ownedRig = std::make_unique<PedalRig>(options.rig);
                     rig = ownedRig.get();
                     return std::make_unique<midi::Midi>(false, std::move(ownedRig));
                 })
{
}

} // namespace pedal
