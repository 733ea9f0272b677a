#pragma once

#include "pedal/PedalPorts.h"

#include <mutex>
#include <vector>

namespace pedal
{

/**
    A device that takes everything and answers nothing: another maker's equipment on the
    MIDI system, or a twin of the pedal's port pair that does not speak. It records what
    it is sent, so that a test can tell whether the host talked to the wrong device.
*/
class SilentDevice final : public Receiver
{
public:
    void receive(const juce::MidiMessage& message, double timeStampMs) override;

    /** Every message received so far, in order. */
    std::vector<Received> received() const;

private:
    mutable std::mutex lock;
    std::vector<Received> log;
};

} // namespace pedal
