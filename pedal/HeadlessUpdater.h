#pragma once

#include "app/Assembly.h"
#include "pedal/PedalRig.h"

#include <memory>

namespace pedal
{

/**
    The updater's components as the program assembles them, on a simulated pedal and
    with a view of the caller's choosing instead of the window. For whole updates in
    tests and the benchmark.
*/
class HeadlessUpdater
{
public:
    struct Options
    {
        bool automatic = true;
        bool acknowledgements = false;
        PedalRig::Options rig;
        /** A rig to use instead of making one from `rig`: one that outlives this updater,
            so that a program started again meets the pedal as the last one left it. */
        std::shared_ptr<PedalRig> existingRig;
    };

    HeadlessUpdater(const app::Assembly::ViewFactory& makeView, Options options);

    /** Lets the controller post its start-up messages, as the program does. */
    void start() { components.start(); }

    controller::Controller& controller() { return components.getController(); }
    downloader::Downloader& downloader() { return components.getDownloader(); }
    const FirmwareClass& firmware() const { return components.getFirmware(); }
    SimulatedPedal& pedal() const { return rig->pedal(); }
    const SilentDevice& silentDevices() const { return rig->silentDevices(); }
    VirtualMidi& system() const { return rig->system(); }

    /** Destroys the downloader now (the controller is told first), stopping its thread. */
    void destroyDownloader() { components.destroyDownloader(); }

private:
    // Declared first, so that the link lets go of the rig's ports before the pedal goes.
    std::shared_ptr<PedalRig> rig;
    app::Assembly components;
};

} // namespace pedal
