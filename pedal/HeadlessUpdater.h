#pragma once

#include "controller/Controller.h"
#include "downloader/Downloader.h"
#include "midi/Midi.h"
#include "model/FirmwareClass.h"
#include "model/Model.h"
#include "pedal/PedalRig.h"

#include <memory>

namespace pedal
{

/**
    The updater's components without its window, on a simulated pedal: image, controller,
    model, link and downloader, created and wired as the program does, with a view of the
    caller's choosing. For whole updates in tests and the benchmark.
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

    /** `view` must outlive the updater. */
    HeadlessUpdater(view::ViewInterface& view, Options options);
    ~HeadlessUpdater();

    /** Lets the controller post its start-up messages, as the program does. */
    void start();

    controller::Controller& controller() { return *theController; }
    downloader::Downloader& downloader() { return *theDownloader; }
    SimulatedPedal& pedal() const { return rig->pedal(); }
    VirtualMidi& system() const { return rig->system(); }
    const FirmwareClass& firmware() const { return *theFirmware; }

    /** Destroys the downloader now (the controller is told first), stopping its thread. */
    void destroyDownloader();

private:
    const bool automatic;
    std::unique_ptr<FirmwareClass> theFirmware;
    std::unique_ptr<controller::Controller> theController;
    std::unique_ptr<model::Model> theModel;
    PedalRig* rig = nullptr; // owned by the link
    std::unique_ptr<midi::Midi> link;
    std::unique_ptr<downloader::Downloader> theDownloader;
};

} // namespace pedal
