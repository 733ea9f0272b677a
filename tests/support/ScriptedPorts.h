#pragma once

#include "midi/Ports.h"
#include "midi/SysExProtocol.h"

#include <functional>
#include <vector>

namespace testing_support
{

/**
    One port pair whose far end is a function of the test's: it is handed every message
    the link sends and answers through deliver(), on whatever thread it likes. Like a real
    input port, closing the input stops deliveries: `onInputClosed` runs first, so that a
    test can wait for a late answer of its own before the link goes away. Its probe
    answer is a simulated pedal's, marked, as every pedal of the tests is.
*/
class ScriptedPorts final : public midi::Ports
{
public:
    using Responder = std::function<void(ScriptedPorts&, const juce::MidiMessage&)>;

    ScriptedPorts(juce::String portName, Responder respondToUse,
                  std::function<void()> onInputClosedToUse = {})
        : name(std::move(portName)), respond(std::move(respondToUse)),
          onInputClosed(std::move(onInputClosedToUse))
    {
    }

    /** Hands `bytes` to the link's input, on the calling thread. */
    void deliver(const std::uint8_t* bytes, int size)
    {
        callback->handleIncomingMidiMessage(nullptr, juce::MidiMessage(bytes, size));
    }

    void deliver(const std::vector<std::uint8_t>& bytes)
    {
        deliver(bytes.data(), static_cast<int>(bytes.size()));
    }

    /** Hands the link a probe answer from the pedal with `midiId`, marked as a simulated one's. */
    void answerProbe(std::uint16_t midiId)
    {
        auto body = midi::protocol::request(midiId, midi::protocol::probeAnswer, false);
        body.addArray(midi::protocol::simulatedPedalMarkBytes());
        const auto message = midi::protocol::framed(body);
        deliver(message.begin(), message.size());
    }

    juce::Array<juce::MidiDeviceInfo> getInputs() override { return {juce::MidiDeviceInfo(name, "in")}; }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override { return {juce::MidiDeviceInfo(name, "out")}; }

    // Its one pair never comes or goes.
    void watchChanges(std::function<void()>) override {}

    std::unique_ptr<midi::InputPort> openInput(const juce::String&,
                                               juce::MidiInputCallback* callbackToUse) override
    {
        callback = callbackToUse;
        return std::make_unique<Input>(*this);
    }

    std::unique_ptr<midi::OutputPort> openOutput(const juce::String&) override
    {
        return std::make_unique<Output>(*this);
    }

private:
    struct Input final : midi::InputPort
    {
        explicit Input(ScriptedPorts& portsToUse) : ports(portsToUse) {}
        ~Input() override
        {
            if (ports.onInputClosed)
                ports.onInputClosed();
        }
        void start() override {}
        void stop() override {}
        juce::String getName() const override { return ports.name; }
        ScriptedPorts& ports;
    };

    struct Output final : midi::OutputPort
    {
        explicit Output(ScriptedPorts& portsToUse) : ports(portsToUse) {}
        void sendMessageNow(const juce::MidiMessage& message) override { ports.respond(ports, message); }
        ScriptedPorts& ports;
    };

    const juce::String name;
    const Responder respond;
    const std::function<void()> onInputClosed;
    juce::MidiInputCallback* callback = nullptr;
};

} // namespace testing_support
