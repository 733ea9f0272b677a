#include "pedal/SystemPorts.h"

namespace pedal
{

SystemPorts::SystemPorts(Listener listener) : QueuedPorts(std::move(listener)) {}

SystemPorts::~SystemPorts()
{
    stop();
}

juce::String SystemPorts::open(const juce::String& name)
{
    auto newInput = juce::MidiInput::createNewDevice(name, this);
    auto newOutput = juce::MidiOutput::createNewDevice(name);
    if (newInput == nullptr || newOutput == nullptr)
        return "cannot create the MIDI ports \"" + name +
               "\": no MIDI system (on Linux: load the snd-seq module)";
    input = std::move(newInput);
    output = std::move(newOutput);
    return {};
}

void SystemPorts::start()
{
    input->start();
}

void SystemPorts::close()
{
    // Destroying the input waits for a delivery in progress.
    input.reset();
    output.reset();
}

void SystemPorts::write(const juce::MidiMessage& message)
{
    output->sendMessageNow(message);
}

void SystemPorts::handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message)
{
    deliver(message, juce::Time::getMillisecondCounterHiRes());
}

} // namespace pedal
