#include "midi/Ports.h"

#include "platform/MidiPortWatch.h"
#include "platform/MidiSystem.h"

namespace midi
{

namespace
{
class JuceInput final : public InputPort
{
public:
    explicit JuceInput(std::unique_ptr<juce::MidiInput> port) : input(std::move(port)) {}
    void start() override { input->start(); }
    void stop() override { input->stop(); }
    juce::String getName() const override { return input->getName(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

class JuceOutput final : public OutputPort
{
public:
    explicit JuceOutput(std::unique_ptr<juce::MidiOutput> port) : output(std::move(port)) {}
    void sendMessageNow(const juce::MidiMessage& message) override { output->sendMessageNow(message); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};
} // namespace

JucePorts::JucePorts()
{
    platform::quietenMidiSystem();
}

JucePorts::~JucePorts() = default;

juce::Array<juce::MidiDeviceInfo> JucePorts::getInputs()
{
    return juce::MidiInput::getAvailableDevices();
}

juce::Array<juce::MidiDeviceInfo> JucePorts::getOutputs()
{
    return juce::MidiOutput::getAvailableDevices();
}

std::unique_ptr<InputPort> JucePorts::openInput(const juce::String& identifier,
                                                juce::MidiInputCallback* callback)
{
    if (auto input = juce::MidiInput::openDevice(identifier, callback))
        return std::make_unique<JuceInput>(std::move(input));
    return nullptr;
}

std::unique_ptr<OutputPort> JucePorts::openOutput(const juce::String& identifier)
{
    if (auto output = juce::MidiOutput::openDevice(identifier))
        return std::make_unique<JuceOutput>(std::move(output));
    return nullptr;
}

void JucePorts::watchChanges(std::function<void()> listener)
{
    watch.reset();
    if (listener)
        watch = std::make_unique<platform::MidiPortWatch>(std::move(listener));
}

} // namespace midi
