#pragma once

#include "pedal/PedalPorts.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pedal
{

/**
    The KV48's boot loader, emulated: the instrument that stands in for the pedal in
    tests, the benchmark and the demonstration.

    By default it behaves as the updater relies on the pedal to behave: it presents a port
    pair named "KV48 boot" and answers a probe carrying its MIDI id, the answer marked as a
    simulated pedal's (protocol::simulatedPedalMark) unless it is set to answer as the real
    pedal does; it takes the erase message and the data messages into its flash; after the
    last block it restarts (its ports vanish and reappear, after a delay, under a name
    without "boot") and answers the SVN number request with a 7-bit packed reply. It reports
    the SVN number that the image in its flash carries only when it has received, since an
    erase, every message of the reference image byte for byte and in order. Until the first
    erase it reports the number of its previous firmware; an erase wipes that firmware, and
    a flash written only in part holds none: it reports noFirmwareSvnNumber, never the
    image's. Every fault of the Settings is off by default.

    What survives an interruption is what a boot loader keeps. The flash keeps whatever
    was written into it; only an erase starts it over, and image messages that come
    before one are not written. The pedal runs on its own power supply, not on the USB
    bus: a pulled cable (unplug) only takes its ports away, and whatever runs (the boot
    loader in the middle of a transfer, a restart, the new firmware) runs on, so that
    plugging it in again (plugIn) brings back the ports of what runs then, "KV48 boot"
    while the boot loader does. Switched off and on with the footswitch held
    (powerCycle), it starts in its boot loader afresh: the flash as it was, the loader
    waiting for an erase again. Either way its ports come back as new ports: what the
    host still sends to the old ones is lost.

    It works on whatever PedalPorts it is given; every message it receives is recorded
    with its time stamp.
*/
class SimulatedPedal final : private Receiver
{
public:
    enum class WrongSvn
    {
        never,
        always,
        firstTime,
    };

    /** What its probe answers say it is. */
    enum class AnswersAs
    {
        simulated, // marked: an updater carrying a test image may write into it
        real,      // exactly as the real pedal answers, without the mark
    };

    struct Settings
    {
        std::uint16_t midiId = 0x003c;
        juce::String bootName{"KV48 boot"};
        juce::String firmwareName{"KV48"};
        int previousSvnNumber = 268570000;
        /** Acknowledgement mode: 0x53 once erased, 0x54 after every later package. */
        bool acknowledges = false;
        int eraseMs = 3000;  // acknowledgement mode: erasing takes this long
        int restartMs = 500; // after the last block, until the ports are back; 0: at once
        /** Its cable is plugged in this long after it powers up; 0: at once. */
        int pluggedInAfterMs = 0;
        AnswersAs answersAs = AnswersAs::simulated;

        // Faults.
        bool answersProbes = true;
        std::optional<std::uint8_t> probeAnswerModelId; // answers probes with another model id
        bool comesBack = true;                          // false: never reappears after the restart
        int answersProbeFromAttempt = 1;                // after the restart, ignores earlier probes
        bool answersSvnRequests = true;
        WrongSvn wrongSvn = WrongSvn::never;
        int dropsPackage = -1;            // loses the image message with this index (1 = first data block)
        int vanishesAfterPackage = -1;    // its cable is pulled after this image message (0: erase)
        bool sendsForeignTraffic = false; // other makers' SysEx, other ids, short SysEx, notes, clock
        // Its cable is pulled at the SVN number request with this number (1 = first), which
        // goes unanswered.
        int vanishesAtSvnRequest = -1;

        /** Told, in a few words, what the pedal is doing, and how far the image has come
            in tenths; for people watching a run. Called with the pedal's lock held: it
            must not call back into the pedal. */
        std::function<void(const juce::String&)> report;
    };

    using Received = pedal::Received;

    /** Powers up in boot mode, presenting its ports. `referenceImage` is the image a
        complete transfer must deliver; it must outlive the pedal. */
    SimulatedPedal(PedalPorts& ports, const std::uint8_t* referenceImage, int referenceSize,
                   Settings settings);
    SimulatedPedal(PedalPorts& ports, const std::uint8_t* referenceImage, int referenceSize);
    ~SimulatedPedal() override;

    /** The SVN number it reports while its flash holds no firmware: erased, or written
        only in part. No image carries it. */
    static constexpr int noFirmwareSvnNumber = 0;

    /** The USB cable is pulled: its ports vanish. The pedal keeps running on its own
        supply, whatever it was doing. */
    void unplug();
    /** The USB cable is plugged in again: the ports of what runs now appear, at once or,
        in the middle of a restart, once it is over. */
    void plugIn();
    /** Switched off and on again with the footswitch held, as a user puts it into boot
        mode: a restart under way is cut off, the boot loader starts with the flash as it
        was and waits for an erase, and its ports appear under the boot name (when plugged
        in). */
    void powerCycle();

    /** The name its ports show under now; empty while they are away (unplugged, restarting). */
    juce::String portName() const;

    /** Every message received so far, in order. */
    std::vector<Received> received() const;
    /** The pedal's own messages received so far whose command is one of `commands`, in order. */
    std::vector<Received> receivedWithCommand(std::initializer_list<std::uint8_t> commands) const;
    /** The image messages (erase and data) written since the last erase, in order. */
    std::vector<std::vector<std::uint8_t>> flashed() const;
    /** How many there are, without copying them. */
    int flashedCount() const;
    /** The SVN number it reports: that of the firmware in its flash, noFirmwareSvnNumber
        while there is none. */
    int installedSvnNumber() const;
    /** Times it has restarted after a last block. */
    int restarts() const;
    /** SVN number replies it has sent since its last restart or power-up. */
    int svnRepliesSinceRestart() const;

    /** The number a complete transfer of `image` installs, read where the image carries it. */
    static int svnNumberCarriedBy(const std::vector<std::uint8_t>& firstDataMessage);

    /** An image cut into its messages, each through its F7. */
    static std::vector<std::vector<std::uint8_t>> splitIntoMessages(const std::uint8_t* image, int size);

private:
    void receive(const juce::MidiMessage& message, double timeStampMs) override;
    void onProbe();
    void onErase(const std::vector<std::uint8_t>& message);
    void onData(const std::vector<std::uint8_t>& message);
    void onSvnRequest();
    void restart();
    /** The cable pulled from inside the receive path (a fault of the settings), with the
        lock held. */
    void pullCable();
    /** Plugged in and not restarting. With the lock held. */
    bool portsCanBeSeen() const;
    /** The boot loader's name or the firmware's. With the lock held. */
    const juce::String& nameOfWhatRuns() const;
    /** Shows its ports, under the name of what runs, when they can be seen, and withdraws
        them when they cannot. */
    void showPorts();
    /** Withdraws its ports from outside the receive path, then shows them as the pedal
        stands. The lock is let go meanwhile: system ports wait for a delivery in progress
        to end, and the delivery may be waiting for the lock. */
    void takePortsAway(std::unique_lock<std::mutex>& guard);
    void reportProgress(int dataBlock) const;
    void answer(std::uint8_t command, const juce::Array<std::uint8_t>& data = {});
    void sendAs(std::uint16_t midiId, std::uint8_t command, const juce::Array<std::uint8_t>& data);
    bool isForThisPedal(const juce::MidiMessage& message) const;
    void sendForeignTraffic();
    void later(int milliseconds, std::function<void()> action);
    void tell(const juce::String& what) const;
    void runLaterActions();

    PedalPorts& ports;
    const Settings settings;
    std::vector<std::vector<std::uint8_t>> reference;

    mutable std::mutex lock;
    std::vector<Received> log;
    std::vector<std::vector<std::uint8_t>> flash;
    bool erased = false; // the loader has taken an erase since it started
    bool inBootMode = true;
    bool pluggedIn = true;
    bool restarting = false;
    bool portsShown = false;
    int withdrawalsUnderWay = 0; // takePortsAway calls waiting for the ports
    int powerUps = 0;            // delayed actions of an earlier power-up are dropped
    int imageMessages = 0;       // image messages seen since the erase, lost ones included
    int installedSvn;
    int svnRequests = 0;
    int svnAnswers = 0;
    int svnAnswersSinceRestart = 0;
    int probesSinceRestart = 0;
    int restartCount = 0;

    // Delayed actions (end of erasing, coming back after a restart) run on a thread of their own.
    struct Delayed
    {
        double dueMs;
        int powerUp;
        std::function<void()> action;
    };
    std::condition_variable laterChanged;
    std::vector<Delayed> pending;
    bool shuttingDown = false;
    std::thread laterThread;
};

} // namespace pedal
