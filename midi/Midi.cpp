#include "midi/Midi.h"

#include "midi/PortPairing.h"
#include "midi/SysExProtocol.h"
#include "timing/Pause.h"

#include <algorithm>

namespace midi
{

namespace
{
constexpr std::uint8_t startOfExclusive = 0xf0;

bool isListed(const juce::Array<juce::MidiDeviceInfo>& portList, const juce::String& identifier)
{
    return std::any_of(portList.begin(), portList.end(),
                       [&identifier](const juce::MidiDeviceInfo& port)
                       { return port.identifier == identifier; });
}
} // namespace

Midi::Midi(bool withSuffixToUse) : Midi(withSuffixToUse, std::make_unique<JucePorts>()) {}

Midi::Midi(bool withSuffixToUse, std::unique_ptr<Ports> portsToUse)
    : ports(std::move(portsToUse)), withSuffix(withSuffixToUse)
{
}

Midi::~Midi()
{
    closeDevice();
}

bool Midi::isOpen() const
{
    return input != nullptr && output != nullptr;
}

bool Midi::openDevice(std::uint16_t midiIdToOpen)
{
    const juce::ScopedLock lock(portLock);
    probeAnswered = false;
    simulatedPedal = false;
    midiId = midiIdToOpen;
    devicesInUse.clear();

    const auto inputs = ports->getInputs();
    const auto outputs = ports->getOutputs();

    for (const auto& inputInfo : inputs)
        for (const auto& outputInfo : outputs)
            if (PortPairing::sameDevice(inputInfo.name, outputInfo.name))
                switch (tryPair(inputInfo, outputInfo))
                {
                case Attempt::answered:
                    devicesInUse.clear();
                    return true;
                case Attempt::inUse:
                    devicesInUse.addIfNotAlreadyThere(inputInfo.name);
                    break;
                case Attempt::silent:
                    break;
                }

    // Nothing answered: the pair held before (a pedal that has since vanished) must not
    // stay open, or sends would go on reporting success to a stale port.
    closeDevice();
    return false;
}

Midi::Attempt Midi::tryPair(const juce::MidiDeviceInfo& inputInfo, const juce::MidiDeviceInfo& outputInfo)
{
    input = ports->openInput(inputInfo.identifier, this);
    if (input == nullptr)
    {
        closeDevice();
        return Attempt::inUse;
    }
    input->start();

    output = ports->openOutput(outputInfo.identifier);
    if (output == nullptr)
    {
        closeDevice();
        return Attempt::inUse;
    }
    inputIdentifier = inputInfo.identifier;
    outputIdentifier = outputInfo.identifier;

    const auto probe = protocol::framed(protocol::request(midiId, protocol::probe, withSuffix));
    output->sendMessageNow(juce::MidiMessage(probe.begin(), probe.size()));
    timing::Pause::sleep(probeWaitMs);

    if (probeAnswered)
    {
        deviceName = input->getName();
        return Attempt::answered;
    }

    input->stop();
    closeDevice();
    return Attempt::silent;
}

void Midi::closeDevice()
{
    const juce::ScopedLock lock(portLock);
    deviceName.clear();
    inputIdentifier.clear();
    outputIdentifier.clear();
    input.reset();
    output.reset();
    probeAnswered = false;
    simulatedPedal = false;
}

void Midi::getDeviceName(juce::String& name)
{
    const juce::ScopedLock lock(portLock);
    name = deviceName;
}

void Midi::getDevicesInUse(juce::StringArray& names)
{
    const juce::ScopedLock lock(portLock);
    names = devicesInUse;
}

bool Midi::sendAndReceive(const juce::Array<std::uint8_t>& request, juce::Array<std::uint8_t>& reply,
                          int polls)
{
    {
        const juce::ScopedLock lock(portLock);
        if (!isOpen())
            return false;
    }

    {
        // Flag and buffer change together: a reply arriving now either lands before the
        // clear and is dropped whole, or after it and is kept whole.
        const juce::ScopedLock lock(replyLock);
        replyBuffer.clear();
        replyReceived = false;
    }

    sendSysEx(request);

    // A negative count means no polls at all, never an endless wait.
    const auto pollsToMake = std::max(0, polls);
    for (int poll = 0; !replyReceived; ++poll)
        if (poll == pollsToMake || !timing::Pause::sleep(replyPollMs))
            return false;

    const juce::ScopedLock lock(replyLock);
    reply = replyBuffer;
    return true;
}

bool Midi::sendSysEx(const juce::Array<std::uint8_t>& message)
{
    const juce::ScopedLock lock(portLock);
    if (!isOpen())
        return false;

    // Image packages are whole messages already; requests are built without their frame.
    const bool whole = !message.isEmpty() && message.getFirst() == startOfExclusive;
    const auto bytes = whole ? message : protocol::framed(message);
    output->sendMessageNow(juce::MidiMessage(bytes.begin(), bytes.size()));

    return true;
}

bool Midi::pollEraseDone()
{
    return timing::Pause::wait(eraseDone, 0);
}

bool Midi::waitPackageAck(int timeoutMs)
{
    return timing::Pause::wait(packageAck, timeoutMs);
}

bool Midi::isDevicePresent()
{
    const juce::ScopedLock lock(portLock);
    return isOpen() && isListed(ports->getInputs(), inputIdentifier) &&
           isListed(ports->getOutputs(), outputIdentifier);
}

bool Midi::isSimulatedPedal()
{
    return simulatedPedal;
}

void Midi::watchPorts(std::function<void()> listener)
{
    ports->watchChanges(std::move(listener));
}

std::uint8_t Midi::getDeviceId()
{
    return protocol::deviceIdOf(midiId);
}

std::uint8_t Midi::getModelId()
{
    return protocol::modelIdOf(midiId);
}

void Midi::handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message)
{
    if (!message.isSysEx())
        return;

    const auto* data = message.getSysExData();
    const auto size = message.getSysExDataSize();

    switch (protocol::classify(data, size, midiId))
    {
    case protocol::Incoming::probeAnswer:
        simulatedPedal = protocol::carriesSimulatedPedalMark(data, size);
        probeAnswered = true;
        break;

    case protocol::Incoming::eraseDone:
        eraseDone.signal();
        break;

    case protocol::Incoming::packageAck:
        packageAck.signal();
        break;

    case protocol::Incoming::reply:
    {
        const juce::ScopedLock lock(replyLock);
        replyBuffer.addArray(data, size);
        replyReceived = true;
        break;
    }

    case protocol::Incoming::dropped:
        break;
    }
}

} // namespace midi
