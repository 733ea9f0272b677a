#pragma once

#include "midi/MidiIf.h"
#include "midi/Ports.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>

namespace midi
{

/**
    The updater's only contact with MIDI hardware. It finds the pedal by probing every
    input/output port pair of one device (PortPairing), holds the pair that answered, sends System
    Exclusive messages and receives the pedal's answers on the MIDI input thread, where
    it turns them into flags, two events and a reply buffer for whoever is waiting.

    Threads: openDevice and getDeviceName run on the message thread; the transfer thread
    uses the rest; handleIncomingMidiMessage runs on the MIDI input thread. The ports are
    replaced only under the port lock, and every use of them takes it too, so no thread
    sends through a port that another one is closing. The flags are atomics; the reply
    flag changes only together with the reply buffer, under the buffer's lock, so a set
    flag always comes with whole replies.

    Whether the held pedal is still attached is read from the system's port lists, the one
    place where a vanished device shows on every system: neither ALSA's sequencer nor
    Windows' MIDI API reports an error through the framework when a message goes to a
    port that is gone.
*/
class Midi final : public juce::MidiInputCallback, public MidiIf
{
public:
    /** Over the operating system's MIDI ports. `withSuffix` sends the probe in its long form. */
    explicit Midi(bool withSuffix);
    /** Over the given ports. */
    Midi(bool withSuffix, std::unique_ptr<Ports> ports);
    ~Midi() override;

    bool openDevice(std::uint16_t midiId) override;
    void closeDevice() override;
    void getDeviceName(juce::String& name) override;
    void getDevicesInUse(juce::StringArray& names) override;
    bool sendAndReceive(const juce::Array<std::uint8_t>& request, juce::Array<std::uint8_t>& reply,
                        int polls) override;
    bool sendSysEx(const juce::Array<std::uint8_t>& message) override;
    bool pollEraseDone() override;
    bool waitPackageAck(int timeoutMs) override;
    bool isDevicePresent() override;
    bool isSimulatedPedal() override;
    void watchPorts(std::function<void()> listener) override;
    std::uint8_t getDeviceId() override;
    std::uint8_t getModelId() override;

    void handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message) override;

    /** How long a probed pair has to answer. */
    static constexpr int probeWaitMs = 300;
    /** Interval of the reply polls of sendAndReceive. */
    static constexpr int replyPollMs = 10;

private:
    bool isOpen() const;
    enum class Attempt
    {
        answered,
        silent,
        inUse, // a port of the pair could not be opened
    };
    Attempt tryPair(const juce::MidiDeviceInfo& inputInfo, const juce::MidiDeviceInfo& outputInfo);

    const std::unique_ptr<Ports> ports;
    std::atomic<std::uint16_t> midiId{0};
    std::atomic<bool> probeAnswered{false};
    // Set before probeAnswered, so that whoever sees the answer sees whether it was marked.
    std::atomic<bool> simulatedPedal{false};
    std::atomic<bool> replyReceived{false};
    juce::CriticalSection replyLock; // the reply buffer and its flag
    juce::CriticalSection portLock;  // the ports and the device names
    juce::Array<std::uint8_t> replyBuffer;
    juce::String deviceName;
    // The system's identifiers of the held ports, to find them on its port lists.
    juce::String inputIdentifier;
    juce::String outputIdentifier;
    juce::StringArray devicesInUse;
    std::unique_ptr<InputPort> input;
    std::unique_ptr<OutputPort> output;
    juce::WaitableEvent eraseDone;
    juce::WaitableEvent packageAck;
    const bool withSuffix;
};

} // namespace midi
