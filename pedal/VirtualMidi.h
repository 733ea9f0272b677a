#pragma once

#include "midi/Ports.h"
#include "pedal/PedalPorts.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace pedal
{

/**
    A MIDI system inside the process, for machines without MIDI hardware: devices present
    port pairs on it, and the host (the updater's link) lists and opens them through
    hostPorts() exactly as it would the operating system's.

    Like an operating system's MIDI driver, it delivers a device's messages to the host's
    started input ports on a thread of its own. A message the host sends reaches the
    device at once, on the sending thread, stamped with the time it was sent; whatever
    the device answers at once has been delivered (on the delivery thread) before the
    send returns. Tests run the program on sped-up time, where a window for an answer can
    shrink to a few milliseconds; this way an answer never misses it just because the
    delivery thread was scheduled late on a busy machine. Once an input port has been
    stopped or destroyed, no delivery to it is running or will run. A host watching for
    changes (midi::Ports::watchChanges) hears each appearance and disappearance of a
    device's ports at once, on the thread that made it, so that tests need no timer.
*/
class VirtualMidi
{
public:
    VirtualMidi();
    ~VirtualMidi();

    /**
        How the system names a device's ports, from the name the device gives itself and
        the port's direction. Operating systems decorate names (Windows adds "MIDIIN2 (...)"
        to a device's further ports, cuts names at 31 characters, may append the jacks'
        names), so that a device's input and output need not be named alike.
    */
    using Naming = std::function<juce::String(const juce::String& deviceName, bool isInput)>;

    /** A new slot for a device's port pair, empty until the device presents it; its ports
        are named as the device names itself unless `naming` is given. */
    std::unique_ptr<PedalPorts> addDevice(Naming naming = {});

    /** Which of a device's ports another program holds. */
    enum class Held
    {
        neither,
        input,
        output,
        both,
    };

    /**
        Opening a held port of the device in slot `device` (slots count from 0 in the
        order of addDevice) fails, as on a system whose ports one program at a time may
        hold, while another program holds them. Ports already open stay open.
    */
    void setInUseElsewhere(int device, Held held);

    /**
        The next `listings` port listings (either direction) leave out the device in slot
        `device`, which stays there all the while, as the framework's Windows listing can
        when a device's capability query fails for a moment.
    */
    void leaveOutOfListings(int device, int listings);

    /** The host's view of this system; must not outlive it. */
    std::unique_ptr<midi::Ports> hostPorts();

    /**
        What the host did with the ports, in order: "open", "start", "stop" and "close",
        each followed by the port's identifier, e.g. "open in-0-1" or "close out-0-1".
        Identifiers are "in" or "out", the device's slot and the generation of its ports.
    */
    std::vector<juce::String> hostEvents() const;

    struct HostEvent
    {
        juce::String what; // as in hostEvents()
        double timeMs;     // juce::Time::getMillisecondCounterHiRes when it happened
    };

    /** The same events with the time each happened, for comparing with when the pedal
        received what the host sent. */
    std::vector<HostEvent> timedHostEvents() const;

private:
    friend class VirtualPair;
    friend class VirtualHostPorts;
    friend class VirtualInput;
    friend class VirtualOutput;

    struct Slot
    {
        juce::String name;
        Naming naming;
        Receiver* receiver = nullptr;
        bool present = false;
        Held heldElsewhere = Held::neither;
        int listingsToMiss = 0;
        int generation = 0; // a new generation of identifiers each time the ports appear
    };

    struct OpenInput
    {
        int slot;
        int generation;
        juce::MidiInputCallback* callback;
        bool started = false;
    };

    struct Pending
    {
        int slot = 0;
        int generation = 0;
        juce::MidiMessage message;
    };

    static juce::String identifier(const char* direction, int slot, int generation);
    static juce::String portName(const Slot& slot, const char* direction);
    juce::Array<juce::MidiDeviceInfo> list(const char* direction);
    /** The present, openable port of this identifier: its slot, generation and name. */
    bool findOpenable(const juce::String& id, const char* direction, int& slot, int& generation,
                      juce::String& name);

    void present(int slot, const juce::String& name, Receiver& receiver);
    void withdraw(int slot);
    void setListener(const void* host, std::function<void()> listener);
    void tellListeners();
    void sendToHost(int slot, const juce::MidiMessage& message);
    void sendToDevice(int slot, int generation, const juce::MidiMessage& message);
    void awaitDeliveries();
    int openInput(int slot, int generation, juce::MidiInputCallback* callback);
    void setStarted(int input, bool started);
    void closeInput(int input);
    void note(const char* what, const char* direction, int slot, int generation);
    void noteLocked(const char* what, const char* direction, int slot, int generation);
    void deliverLoop();

    mutable std::mutex stateLock; // slots, open inputs and the host's events
    std::vector<Slot> slots;
    std::vector<HostEvent> events;
    std::vector<std::unique_ptr<OpenInput>> inputs; // indexed by input handle; null once closed

    std::mutex listenerLock;                                              // held while a listener runs
    std::vector<std::pair<const void*, std::function<void()>>> listeners; // by host ports

    std::mutex deliveryLock; // held while a message is handed to the host
    std::mutex queueLock;
    std::condition_variable queueChanged;
    std::condition_variable deliveredChanged;
    std::deque<Pending> queue;
    std::uint64_t queued = 0;    // messages ever queued for the host
    std::uint64_t delivered = 0; // of those, handed to the host's inputs (or dropped)
    bool stopping = false;
    std::thread deliverer;
};

} // namespace pedal
