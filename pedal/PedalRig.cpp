#include "pedal/PedalRig.h"

#include "model/EmbeddedImage.h"

namespace pedal
{

/** A device that takes everything and answers nothing. */
class PedalRig::Silence final : public Receiver
{
public:
    void receive(const juce::MidiMessage&, double) override {}
};

PedalRig::PedalRig() : PedalRig(Options()) {}

PedalRig::PedalRig(Options options) : host(virtualMidi.hostPorts()), silence(std::make_unique<Silence>())
{
    if (options.silentTwin)
    {
        twinPorts = virtualMidi.addDevice();
        twinPorts->present(options.pedal.bootName, *silence);
    }

    pedalPorts = virtualMidi.addDevice();
    simulatedPedal = std::make_unique<SimulatedPedal>(
        *pedalPorts, model::embedded::image, static_cast<int>(model::embedded::imageSize), options.pedal);
}

PedalRig::~PedalRig() = default;

juce::Array<juce::MidiDeviceInfo> PedalRig::getInputs()
{
    return host->getInputs();
}

juce::Array<juce::MidiDeviceInfo> PedalRig::getOutputs()
{
    return host->getOutputs();
}

std::unique_ptr<midi::InputPort> PedalRig::openInput(const juce::String& identifier,
                                                     juce::MidiInputCallback* callback)
{
    return host->openInput(identifier, callback);
}

std::unique_ptr<midi::OutputPort> PedalRig::openOutput(const juce::String& identifier)
{
    return host->openOutput(identifier);
}

} // namespace pedal
