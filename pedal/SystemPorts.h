#pragma once

#include "pedal/QueuedPorts.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace pedal
{

/**
    A device's port pair as the operating system's own virtual MIDI ports
    (juce::MidiInput::createNewDevice and juce::MidiOutput::createNewDevice; the ALSA
    sequencer on Linux), so that any MIDI program on the machine, the real updater
    included, lists them and talks to the device.

    Threads as QueuedPorts has them. The port thread matters here because a JUCE input
    port must never be destroyed on its own MIDI input thread, where the device's receive
    path runs: the framework then stops the thread from itself, gives up after a time-out
    and kills it by force, which ends the process. receive() of the device runs on that
    input thread, stamped with the time the message arrived.
*/
class SystemPorts final : public QueuedPorts, private juce::MidiInputCallback
{
public:
    /** The listener hears `failed` when there is no MIDI system to make the pair in (on
        Linux: no ALSA sequencer). */
    explicit SystemPorts(Listener listener = {});
    /** Withdraws the ports and waits until they are gone. */
    ~SystemPorts() override;

private:
    juce::String open(const juce::String& name) override;
    void start() override;
    void close() override;
    void write(const juce::MidiMessage& message) override;

    void handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message) override;

    std::unique_ptr<juce::MidiInput> input;
    std::unique_ptr<juce::MidiOutput> output;
};

} // namespace pedal
