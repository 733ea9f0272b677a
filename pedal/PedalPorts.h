#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace pedal
{

/** A message as a device received it. */
struct Received
{
    std::vector<std::uint8_t> bytes;
    double timeStampMs; // when the host sent it
};

/** What a device does with the messages the host sends to its port pair. */
class Receiver
{
public:
    virtual ~Receiver() = default;
    /** A message from the host; `timeStampMs` is when the host sent it
        (juce::Time::getMillisecondCounterHiRes). */
    virtual void receive(const juce::MidiMessage& message, double timeStampMs) = 0;
};

/**
    The device's side of a MIDI system: how the simulated pedal shows itself as a port
    pair to the host and talks back. The in-process virtual ports implement it for tests;
    operating-system virtual ports can implement it too, so that the real program can be
    tried against the same pedal.
*/
class PedalPorts
{
public:
    virtual ~PedalPorts() = default;
    /** An input and an output port of this name appear; what the host sends goes to `receiver`. */
    virtual void present(const juce::String& name, Receiver& receiver) = 0;
    /** The ports vanish, as when the device restarts or is unplugged. */
    virtual void withdraw() = 0;
    /** From the device to the host's input port of the pair; dropped while withdrawn. */
    virtual void send(const juce::MidiMessage& message) = 0;
};

} // namespace pedal
