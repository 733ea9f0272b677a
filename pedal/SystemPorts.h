#pragma once

#include "pedal/PedalPorts.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace pedal
{

/**
    A device's port pair as the operating system's own virtual MIDI ports
    (juce::MidiInput::createNewDevice and juce::MidiOutput::createNewDevice; the ALSA
    sequencer on Linux), so that any MIDI program on the machine, the real updater
    included, lists them and talks to the device.

    Threads. A device withdraws and presents its ports from wherever it happens to be,
    the receive path included: the simulated pedal restarts from inside the call that
    hands it the last block, which runs on the framework's MIDI input thread. A JUCE input
    port must never be destroyed on that thread (the framework then stops the thread from
    itself, gives up after a time-out and kills it by force, which ends the process), so
    present() and withdraw() only queue the change and return at once; a thread of this
    object's own creates and destroys the ports, in the order asked.

    - send() goes out at once on the calling thread while the ports exist; from the
      moment withdraw() is called until the next pair exists it is dropped.
    - receive() of the device runs on the MIDI input thread, stamped with the time it
      arrived (juce::Time::getMillisecondCounterHiRes). Once withdraw() has returned, no
      delivery is running (except the one withdraw() was called from) or will start
      for the withdrawn pair.
    - withdraw() called from any other thread waits for a delivery in progress to end, so
      its caller must not then hold a lock that the device's receive path waits for.
      present() and send() never wait for a delivery.
*/
class SystemPorts final : public PedalPorts, private juce::MidiInputCallback
{
public:
    enum class Change
    {
        appeared,
        vanished,
        failed, // the system refused to create the ports (on Linux: no ALSA sequencer)
    };
    /** Told on the ports' own thread after each change, with the name of the pair. */
    using Listener = std::function<void(Change change, const juce::String& name)>;

    explicit SystemPorts(Listener listener = {});
    /** Withdraws the ports and waits until they are gone. */
    ~SystemPorts() override;

    void present(const juce::String& name, Receiver& receiver) override;
    void withdraw() override;
    void send(const juce::MidiMessage& message) override;

private:
    struct Request
    {
        bool create;
        juce::String name;
        Receiver* receiver;
        int generation; // of withdrawals when it was asked for
    };

    void handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message) override;
    void queue(Request request);
    void runRequests();
    void create(const Request& request);
    void destroy();

    const Listener listener;

    // Taken in this order when more than one is needed: delivery, output, requests.

    // Held by a delivery for its whole length; recursive because the device may withdraw
    // from inside it.
    std::recursive_mutex deliveryLock;
    Receiver* receiver = nullptr; // null while withdrawn

    std::mutex outputLock; // held while a message is sent
    bool accepting = false;
    std::unique_ptr<juce::MidiOutput> output;

    std::mutex requestLock;
    std::condition_variable requestsChanged;
    std::deque<Request> requests;
    int generation = 0; // counts withdrawals
    bool stopping = false;

    // The port thread's own.
    std::unique_ptr<juce::MidiInput> input;
    juce::String currentName;
    std::thread portThread;
};

} // namespace pedal
