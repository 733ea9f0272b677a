#pragma once

#include "app/Assembly.h"
#include "pedal/PedalRig.h"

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
    PedalRig* rig = nullptr; // owned by the link
    app::Assembly components;
};

} // namespace pedal
