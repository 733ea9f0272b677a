#pragma once

#include "messages/Interfaces.h"
#include "midi/MidiIf.h"
#include "midi/SysExProtocol.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>

namespace downloader
{

/**
    Moves the firmware image into the pedal.

    On the bus it answers the controller: given the MIDI id it looks for the pedal; asked
    to update, it collects the whole image from the model one package at a time; asked for
    a second reading, it has its thread query the pedal's SVN number again (a reading
    waits for the pedal for seconds, while the message thread must stay free to take a
    close request). Once the last package is queued it starts its transfer thread
    ("Downloader"), which sends the erase message, waits out the erase, sends the data
    packages at a fixed pace (or, in acknowledgement mode, one per acknowledgement), has
    the pedal re-opened after its restart and reads its SVN number. It reports status and
    progress to the controller and decides only failure, never success. While the message
    thread re-opens the pedal, the transfer thread waits for that to finish, however long
    it takes, before it looks at the outcome or touches the link again. A second reading
    asked for while the thread is still at work, and still is when the wait for its end
    runs out (stopTimeoutMs), is a failed update (status 1), never left unanswered.

    From its construction to its destruction it has the link watch the system's port
    lists and posts PortsChanged to the controller at every change, from the watch's
    thread; the controller decides whether to look for the pedal again, which it asks for
    as at the start, with the MIDI id.

    Every pause of the thread ends as soon as the thread is asked to exit, so destroying
    the downloader stops a transfer promptly in any step.

    A pedal that is unplugged ends the update soon, as failed: the thread looks whether
    the pedal's ports are still on the system (MidiIf::isDevicePresent) on every pass of
    the erase wait (500 ms), before every package (100 or 125 ms) and after every SVN
    number request left unanswered (at most 1.2 s apart). A look that misses them is
    taken for an unplugging only when a second look, absenceConfirmationMs later, misses
    them too: one listing of the system's ports can leave out a device that is there, and
    a pedal abandoned half written is worse than a failure shown a moment late. Once they
    have vanished it sends nothing more, posts DeviceNotFound and status 1, and ends, the
    progress left where it stood. Within a second or so of the unplugging the user sees
    the failure. After the last package the ports are meant to vanish while the pedal
    restarts; the Reconnect step waits for them instead, and fails once its attempts run
    out. When on the last attempt they were back but held by another program
    (MidiIf::getDevicesInUse), it posts DevicesInUse with their names before status 1,
    so that the user learns what keeps the updater out.

    An image that may go only to a simulated pedal (sendOnlyToSimulatedPedals) never goes
    to one whose probe answer lacked the simulated pedal's mark: such a pedal, once found,
    is reported as refused (DeviceRefused) instead of found, an update asked for it is
    refused the same way before a package is fetched, and the thread looks once more
    before it sends the erase. Nothing but the probe ever reaches it.
*/
class Downloader : public DownloaderInterface, public juce::Thread
{
public:
    /** The steps of a transfer. */
    enum State : int
    {
        SendErase = 0,
        WaitErase = 1,
        SendPackage = 2,
        Reconnect = 3,
        CheckSvn = 4,
        WaitAck = 5,
        SendFinish = 6,
        Idle = 7,
    };

    /**
        `autoUpdate` selects the pace between packages (automatic mode sends faster);
        `waitForAcks` selects acknowledgement mode; `withSuffix` sends SVN number requests
        in their long form; `svnAsNumber` reads the pedal's SVN reply as a number rather
        than as text. `link` is not owned and must outlive the downloader.
    */
    Downloader(controller::ControllerIF* controllerToPostTo, midi::MidiIf* link, bool autoUpdate,
               bool waitForAcks, bool withSuffix, bool svnAsNumber);
    ~Downloader() override;

    void handle(message::BaseMessage& message) override;
    void run() override;

    /** From now on the image goes only to a simulated pedal (MidiIf::isSimulatedPedal):
        for a build that carries a test image, which would leave a real pedal without
        firmware. Called once, before the first message and the thread. */
    void sendOnlyToSimulatedPedals() { onlySimulatedPedals = true; }

    /** `showPending` is called on the message thread just before the handler holds it in
        the link's openDevice, to look for the pedal or to open it again after its
        restart: that takes as long as the system takes to list its ports, and 300 ms for
        every port pair it tries, and no window changes meanwhile. It is for what the user
        must see before, such as a text the window was just given. Called once, before the
        first message. */
    void beforeHoldingTheMessageThread(std::function<void()> showPending)
    {
        showPendingBeforeHolding = std::move(showPending);
    }

    /** The step the transfer is in. */
    int getState() const { return state; }

    static constexpr int erasePassMs = 500;
    static constexpr int erasePasses = 40;
    static constexpr double erasePassProgress = 0.0025;
    static constexpr int automaticPaceMs = 100;
    static constexpr int manualPaceMs = 125;
    static constexpr int ackTimeoutMs = 1500;
    static constexpr int reconnectPauseMs = 1000;
    static constexpr int reconnectAttempts = 30;
    static constexpr double failedReconnectProgress = 0.05;
    static constexpr int svnAttempts = 5;
    static constexpr int svnRetryPauseMs = 1000;
    static constexpr int replyPolls = 20;
    static constexpr int stopTimeoutMs = 2500;
    static constexpr int idleRecheckMs = 10;
    /** Between the look that misses the pedal's ports and the one that confirms them gone. */
    static constexpr int absenceConfirmationMs = 100;

private:
    juce::Array<std::uint8_t> requestToPedal(midi::protocol::Command command, bool longForm);
    bool querySvnNumber();
    void sendFinish();
    void startSecondReading();
    void readSvnNumberAgain();

    /** Runs the current step; true when the thread's work is over. */
    bool performStep();
    /** Whether the image may go to the pedal the link holds. */
    bool mayWriteToPedal();
    void refusePedal();
    /** The link's openDevice, on the message thread, which it holds meanwhile. */
    bool openHoldingTheMessageThread(std::uint16_t id);
    /** True when the thread's work is over: the pedal was refused. */
    bool sendErase();
    bool waitErase();
    bool sendPackage();
    bool waitAck();
    bool reconnect();
    bool awaitReopen();
    void checkSvn();

    /** Looks whether the pedal's ports are still there, twice when the first look misses
        them; when both miss, reports the pedal as gone and the update as failed. True when
        the thread is to end: the pedal gone, or the thread asked to exit meanwhile. */
    bool failIfPedalVanished();
    bool countErasePass();
    juce::Array<std::uint8_t> takeNextPackage();
    int queuedPackages() const;
    void postStatus(int status);
    void postProgress();

    juce::CriticalSection queueLock;
    juce::Array<juce::Array<std::uint8_t>> packageQueue;
    std::atomic<int> state{Idle};
    std::atomic<std::uint16_t> midiId{0};
    std::atomic<std::uint32_t> packageCount{0};
    std::uint32_t packagesSent = 0;
    midi::MidiIf* const midi;
    double progress = 0.0;
    std::atomic<int> retriesLeft{0};
    std::uint32_t erasePolls = 0;
    const bool autoUpdate;
    const bool waitForAcks;
    const bool withSuffix;
    const bool svnAsNumber;
    bool onlySimulatedPedals = false;
    std::function<void()> showPendingBeforeHolding;
    std::atomic<bool> deviceReopened{false};
    // The thread's next run is a second reading, not a transfer.
    std::atomic<bool> secondReading{false};
    // Signalled by the handler once its openDevice has returned.
    juce::WaitableEvent reopenHandled;
    // The port pairs the handler's last openDevice found held by another program; written
    // by the handler before it signals reopenHandled, read by the thread after.
    juce::StringArray heldElsewhere;
};

} // namespace downloader
