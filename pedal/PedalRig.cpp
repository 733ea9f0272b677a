#include "pedal/PedalRig.h"

#include "model/EmbeddedImage.h"

namespace pedal
{

PedalRig::PedalRig() : PedalRig(Options()) {}

PedalRig::PedalRig(Options options) : host(virtualMidi.hostPorts())
{
    const auto addSilent = [this](const juce::String& name)
    {
        silentPorts.push_back(virtualMidi.addDevice());
        silentPorts.back()->present(name, silence);
    };
    for (int device = 1; device <= options.otherDevices; ++device)
        addSilent("Other MIDI device " + juce::String(device));
    if (options.silentTwin)
        addSilent(options.pedal.bootName);

    pedalPorts = virtualMidi.addDevice();
    const auto held = options.pedalInUseElsewhere ? VirtualMidi::Held::both : VirtualMidi::Held::neither;
    virtualMidi.setInUseElsewhere(static_cast<int>(silentPorts.size()), held);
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

void PedalRig::watchChanges(std::function<void()> listener)
{
    host->watchChanges(std::move(listener));
}

} // namespace pedal
