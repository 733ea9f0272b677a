#pragma once

#include "midi/Ports.h"
#include "pedal/SilentDevice.h"
#include "pedal/SimulatedPedal.h"
#include "pedal/VirtualMidi.h"

#include <memory>
#include <vector>

namespace pedal
{

/**
    A simulated pedal plugged into an in-process MIDI system, seen from the host as that
    system's ports. Give it to a midi::Midi, which then owns the whole rig: the pedal goes
    away with the link, after the link has let go of its ports.

    The pedal's reference image is the one compiled into the program.
*/
class PedalRig final : public midi::Ports
{
public:
    struct Options
    {
        SimulatedPedal::Settings pedal;
        /** Another port pair of the pedal's boot name, listed first, that never answers. */
        bool silentTwin = false;
        /** Port pairs of other names, listed first, that never answer: what a desktop has
            besides the pedal (the system's MIDI through port, other equipment). */
        int otherDevices = 0;
        /** Another program holds the pedal's ports, so that they cannot be opened. */
        bool pedalInUseElsewhere = false;
    };

    PedalRig();
    explicit PedalRig(Options options);
    ~PedalRig() override;

    SimulatedPedal& pedal() { return *simulatedPedal; }
    /** Everything the silent devices (the twin and the other devices) were sent. */
    const SilentDevice& silentDevices() const { return silence; }
    VirtualMidi& system() { return virtualMidi; }

    juce::Array<juce::MidiDeviceInfo> getInputs() override;
    juce::Array<juce::MidiDeviceInfo> getOutputs() override;
    std::unique_ptr<midi::InputPort> openInput(const juce::String& identifier,
                                               juce::MidiInputCallback* callback) override;
    std::unique_ptr<midi::OutputPort> openOutput(const juce::String& identifier) override;
    void watchChanges(std::function<void()> listener) override;

private:
    VirtualMidi virtualMidi;
    std::unique_ptr<midi::Ports> host;
    SilentDevice silence;
    std::vector<std::unique_ptr<PedalPorts>> silentPorts;
    std::unique_ptr<PedalPorts> pedalPorts;
    std::unique_ptr<SimulatedPedal> simulatedPedal;
};

} // namespace pedal
