#pragma once

#include "controller/Controller.h"
#include "downloader/Downloader.h"
#include "midi/MidiIf.h"
#include "model/FirmwareClass.h"
#include "model/Model.h"

#include <functional>
#include <memory>

namespace app
{

/**
    The updater's components, created and wired as the program runs them: the firmware
    image, the controller, the view, the model, the MIDI link and the downloader, in that
    order, the controller wired to its three peers. They are destroyed in the reverse
    order: the downloader (and its thread) before the link it uses, the controller, which
    every other component posts to, last.

    The program, its simulated build, the tests and the benchmark all assemble through
    this one class; what differs between them is only the view (the main window, or a
    stand-in) and the link's ports (the operating system's, or a simulated pedal's).
    Carrying a test image, it lets the downloader send it only to a simulated pedal.

    Whenever the downloader is about to hold the message thread, to look for the pedal or
    to open it again after its restart, the program's windows are first painted with what
    they have been asked to show (platform/PaintNow.h). The paint is paid for only there,
    not after every message the view handles, and the view, whichever it is, knows
    nothing of the system's windowing.
*/
class Assembly
{
public:
    /** Makes the view; it posts to the controller it is given. */
    using ViewFactory = std::function<std::unique_ptr<view::ViewInterface>(controller::ControllerIF*)>;
    /** Makes the link to the pedal. */
    using LinkFactory = std::function<std::unique_ptr<midi::MidiIf>()>;

    struct Options
    {
        /** Started with "--autoupdate": the update starts by itself and packages go out faster. */
        bool autoUpdate = false;
        /** Wait for the pedal's acknowledgements (no pedal in the field needs it). */
        bool waitForAcks = false;
    };

    Assembly(Options options, const ViewFactory& makeView, const LinkFactory& makeLink);
    ~Assembly();

    /** Lets the controller post its start-up messages; they are handled once the message
        loop runs. */
    void start();

    controller::Controller& getController() { return *controller; }
    downloader::Downloader& getDownloader() { return *downloader; }
    const FirmwareClass& getFirmware() const { return *firmware; }

    /** Destroys the downloader now, the controller forgetting it first, which stops its
        thread; for tests of stopping a transfer. */
    void destroyDownloader();

private:
    const bool autoUpdate;
    // Destroyed in the reverse order of declaration.
    std::unique_ptr<controller::Controller> controller;
    std::unique_ptr<FirmwareClass> firmware;
    std::unique_ptr<view::ViewInterface> view;
    std::unique_ptr<model::Model> model;
    std::unique_ptr<midi::MidiIf> midi;
    std::unique_ptr<downloader::Downloader> downloader;
};

} // namespace app
