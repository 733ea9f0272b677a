#pragma once

#include "messages/Interfaces.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace controller
{

/**
    The hub of the bus. The model, the view and the downloader post only here; the
    controller forwards their messages or answers them, and takes the few decisions of the
    update: when the update button may be used, when an automatic update starts, which
    status text the user sees, whether the pedal now runs the image's firmware, and when
    the program closes by itself.

    The pedal may be plugged in at any time. While no update is under way (before the
    first and after a verdict), each change of the system's MIDI ports (PortsChanged) has
    the pedal looked for again, the way the start does, through the MIDI id; changes that
    come while a look is going on bring one more look once it is answered. What a look
    finds is shown as at the start: a pedal in boot mode with the button enabled (or, in
    automatic mode, the update started, once per run at most), a pedal outside boot mode
    with how to put it there, none with how to connect it. An automatic run that found no
    pedal at the start ends as before; one that found a pedal waits for it in boot mode.
    Until the first verdict these hints fill the status line; a verdict stays there.

    It keeps the result that becomes the exit code: 0 for no failure, -1 for failure. An
    automatic run exists to update the pedal, so until an update has succeeded its result
    is a failure, whatever ends it: a script must never take a run that sent nothing for
    a successful one. Used on the message thread only. It does not own its peers.
*/
class Controller : public ControllerIF
{
public:
    Controller();
    ~Controller() override = default;

    void handle(message::BaseMessage& message) override;

    /** 0 when nothing failed, -1 after a failure; in automatic mode -1 until an update
        has succeeded. Read once at shutdown. */
    virtual int getResult() const;

    /** True once a close request has been handled: the peers are gone and the
        application has been asked to quit. */
    bool hasClosed() const { return closed; }

    /** True from the moment an update is sent off until its verdict: the pedal may be
        half written. */
    bool isUpdateUnderWay() const { return updateUnderWay; }

    /** Called on the message thread with true when an update is sent off and with false
        when its verdict is in, for what must hold only while the pedal is being written. */
    void onUpdateUnderWay(std::function<void(bool underWay)> observer);

    // Wiring, called once each by the application after every component exists.
    void setModel(model::ModelInterface* modelToUse);
    void setView(view::ViewInterface* viewToUse);
    void setDownloader(downloader::DownloaderInterface* downloaderToUse);

    /**
        Records the mode and posts the four start-up messages: button off to the view,
        product and SVN-number requests to the model, MIDI-id request to the controller.
    */
    void start(int manualModeFlag);

    /** The texts the controller shows after "Status: ". */
    static constexpr const char* successText = "Firmware upgrade successful";
    static constexpr const char* failureText =
        "Firmware upgrade failed. Please try again by closing FW Updater and then rerun";
    static constexpr const char* erasingText = "Erasing old FW";
    static constexpr const char* writingText = "Updating to new FW";
    /** Shown with the pedal's name when another program holds its port, which on Windows
        keeps every other program out: found so by the search, or by the re-opening after
        the pedal's restart, where it follows the failure text as the last line. */
    static constexpr const char* inUseText =
        "Device is in use by another MIDI application. Please quit it and rerun FW Updater";
    /** Shown with the pedal's name when the downloader refuses it: a build that carries a
        test image writes it into no pedal but the project's simulated one. */
    static constexpr const char* testImageText =
        "This build carries a test image and updates only a simulated pedal";

    /** Shown with a pedal found outside boot mode: how to put it there, in the help's words. */
    static constexpr const char* notInBootModeText =
        "Unplug the power, hold the footswitch, plug it in, release when the LED is green";
    /** Shown while no pedal is found. */
    static constexpr const char* noPedalText = "Connect the pedal in boot mode (Help shows how)";

    /** Whether a port of this name is a pedal's boot loader, the only thing to update. */
    static bool isInBootMode(const juce::String& deviceName);

private:
    void onPortsChanged();
    /** Has the downloader look for the pedal, as at the start. */
    void searchForPedal();
    /** A look has been answered: another follows when the ports changed meanwhile. */
    void onSearchAnswered();
    /** Puts what a look found on the status line (nothing: clears what a look put there),
        unless a verdict holds it. */
    void showSearchText(const char* text);
    void onDeviceFound(const juce::String& deviceName);
    void onDeviceNotFound(message::BaseMessage& notFound);
    void onDevicesInUse(const juce::StringArray& deviceNames);
    void onDeviceRefused(const juce::String& deviceName);
    /** Whether a port of this name is the pedal found, restarted with its new firmware. */
    bool isRestartedPedal(const juce::String& deviceName) const;
    void endAutomaticRunWithoutPedal();
    void onStatus(int status);
    void onSvnNumber(const juce::String& svnNumber, int source);
    void onClose();
    void startUpdate(bool fromPanel);
    void setUpdateUnderWay(bool underWay);

    void toView(message::BaseMessage* message);
    void toModel(message::BaseMessage* message);
    void toDownloader(message::BaseMessage* message);
    static void deliver(message::Listener* peer, message::BaseMessage* message);

    view::ViewInterface* view = nullptr;
    model::ModelInterface* model = nullptr;
    downloader::DownloaderInterface* downloader = nullptr;
    juce::String deviceSvnNumber{"-1"};
    juce::String firmwareSvnNumber{"-1"};
    int manualMode = 1;
    bool autoUpdateStarted = false;
    int result = 0;
    bool updateSucceeded = false;
    bool deviceFound = false;
    juce::String foundDeviceName;
    // The restarted pedal's name, when another program held its ports as the update
    // tried to re-open them.
    juce::String pedalHeldElsewhere;
    // An update has been sent off and has no verdict yet. Closing the program then
    // interrupts a firmware write, which must not count as success.
    bool updateUnderWay = false;
    std::function<void(bool)> updateUnderWayObserver;
    bool closed = false;
    // A look for the pedal has been asked for and not yet answered, and whether the ports
    // changed since it was asked.
    bool searching = false;
    bool searchAgain = false;
    bool verdictShown = false;
    // The status line holds what a look found, which the next look replaces.
    bool searchTextShown = false;
};

} // namespace controller
