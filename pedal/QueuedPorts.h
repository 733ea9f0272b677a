#pragma once

#include "pedal/PedalPorts.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace pedal
{

/**
    A device's port pair made of something of the operating system's (its virtual MIDI
    ports, a USB device), with the threads that such ports need; a derived class says
    only how its pair is opened, started, closed and written to.

    Threads. A device withdraws and presents its ports from wherever it happens to be,
    the receive path included: the simulated pedal restarts from inside the call that
    hands it the last block. Ports must not be taken down from the thread that delivers
    their messages (that thread is then waiting for itself), so present() and withdraw()
    only queue the change and return at once; a thread of this object's own, the port
    thread, opens and closes the pairs in the order asked.

    - present() comes first or after a withdraw(), as a device's ports come and go.
    - send() goes out at once on the calling thread while a pair is open; from the
      moment withdraw() is called until the next pair is open it is dropped.
    - receive() of the device runs on whichever thread the derived class delivers from.
      Once withdraw() has returned, no delivery is running (except the one withdraw()
      was called from) or will start for the withdrawn pair.
    - withdraw() called from any other thread waits for a delivery in progress to end, so
      its caller must not then hold a lock that the device's receive path waits for.
      present() and send() never wait for a delivery.
*/
class QueuedPorts : public PedalPorts
{
public:
    enum class Change
    {
        appeared, // open, and taking messages
        vanished,
        withdrawn, // withdrawn while it was being opened: it never took messages, closed again
        failed,    // the pair could not be opened; the text says why
    };
    /** Told on the port thread after each change, with the name of the pair (or, when
        it failed, what went wrong, as a line for a person). A pair is told appeared only
        when it is there once its opening has completed, so that whoever waits for it can
        go on. */
    using Listener = std::function<void(Change change, const juce::String& text)>;

    ~QueuedPorts() override;

    void present(const juce::String& name, Receiver& receiver) final;
    void withdraw() final;
    void send(const juce::MidiMessage& message) final;

protected:
    explicit QueuedPorts(Listener listener);

    /** Withdraws the ports, carries out what is still queued and ends the port thread.
        A derived class calls it first in its destructor, while its operations below
        still exist. */
    void stop();

    /** A message that arrived, for the device unless the pair was withdrawn; from the
        derived class's delivering thread, `arrivedMs` on the clock of
        juce::Time::getMillisecondCounterHiRes. */
    void deliver(const juce::MidiMessage& message, double arrivedMs);

private:
    // The derived class's operations, each on the port thread except write().

    /** Opens a pair of this name, not yet delivering; empty, or what went wrong. */
    virtual juce::String open(const juce::String& name) = 0;
    /** Starts delivering what arrives on the open pair, through deliver(). */
    virtual void start() = 0;
    /** Ends deliveries (waiting for one in progress) and takes the open pair away, started
        or not. */
    virtual void close() = 0;
    /** Sends to the host, on send()'s caller, only while the pair is open and accepting. */
    virtual void write(const juce::MidiMessage& message) = 0;

    struct Request
    {
        bool opening; // or closing
        juce::String name;
        Receiver* receiver;
        int generation; // of withdrawals when it was asked for
    };

    void runRequests();
    void openPair(const Request& request);
    void closePair();
    void tell(Change change, const juce::String& text) const;

    const Listener listener;

    // Taken in this order when more than one is needed: delivery, output, requests.

    // Held by a delivery for its whole length; recursive because the device may withdraw
    // from inside it.
    std::recursive_mutex deliveryLock;
    Receiver* receiver = nullptr; // null while withdrawn

    std::mutex outputLock; // held while a message is written
    bool accepting = false;

    std::mutex requestLock;
    std::condition_variable requestsChanged;
    std::deque<Request> requests;
    int generation = 0; // counts withdrawals
    bool stopping = false;

    // The port thread's own.
    bool pairOpen = false;
    juce::String currentName;
    std::thread portThread;
};

} // namespace pedal
