#include "pedal/HeadlessUpdater.h"

#include "midi/Midi.h"

namespace pedal
{

HeadlessUpdater::HeadlessUpdater(const app::Assembly::ViewFactory& makeView, Options options)
    : rig(options.existingRig != nullptr ? options.existingRig : std::make_shared<PedalRig>(options.rig)),
      components({options.automatic, options.acknowledgements}, makeView,
                 [this] { return std::make_unique<midi::Midi>(false, rig->system().hostPorts()); })
{
}

} // namespace pedal
