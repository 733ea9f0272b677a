#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

namespace platform
{
class MidiPortWatch;
}

namespace midi
{

/** An open MIDI input port. Between start() and stop() it hands every incoming message
    to the callback it was opened with, on a thread of its own; destroying it stops it. */
class InputPort
{
public:
    virtual ~InputPort() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual juce::String getName() const = 0;
};

/** An open MIDI output port. */
class OutputPort
{
public:
    virtual ~OutputPort() = default;
    /** Sends at once, on the calling thread. */
    virtual void sendMessageNow(const juce::MidiMessage& message) = 0;
};

/**
    The system's MIDI ports, as the link needs them: the lists of input and output ports
    in the system's order, and opening one by its identifier. The program uses the
    operating system's ports through JUCE (JucePorts); tests put simulated ports here.
*/
class Ports
{
public:
    virtual ~Ports() = default;
    virtual juce::Array<juce::MidiDeviceInfo> getInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getOutputs() = 0;
    /** The port, or nothing when it cannot be opened. */
    virtual std::unique_ptr<InputPort> openInput(const juce::String& identifier,
                                                 juce::MidiInputCallback* callback) = 0;
    virtual std::unique_ptr<OutputPort> openOutput(const juce::String& identifier) = 0;
    /**
        From now on `listener` hears, on a thread of the ports' choosing, whenever the port
        lists may have changed (a device's ports appeared, vanished or were renamed), once or
        more per change; it replaces the listener before, and an empty one ends the
        watching. Once this returns, the listener replaced is not running and will not run.
        Opening and closing ports is no change.
    */
    virtual void watchChanges(std::function<void()> listener) = 0;
};

/** The operating system's MIDI ports, through juce::MidiInput and juce::MidiOutput, their
    changes told by platform::MidiPortWatch, which runs only while someone listens. The
    MIDI library's own error lines are kept off standard error: a machine without a MIDI
    sequencer simply has no ports. */
class JucePorts final : public Ports
{
public:
    JucePorts();
    ~JucePorts() override;
    juce::Array<juce::MidiDeviceInfo> getInputs() override;
    juce::Array<juce::MidiDeviceInfo> getOutputs() override;
    std::unique_ptr<InputPort> openInput(const juce::String& identifier,
                                         juce::MidiInputCallback* callback) override;
    std::unique_ptr<OutputPort> openOutput(const juce::String& identifier) override;
    void watchChanges(std::function<void()> listener) override;

private:
    std::unique_ptr<platform::MidiPortWatch> watch;
};

} // namespace midi
