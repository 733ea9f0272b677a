#include "pedal/SimulatedPedal.h"

#include "midi/SysExProtocol.h"
#include "timing/Pause.h"

#include <algorithm>
#include <chrono>

namespace pedal
{

namespace
{
constexpr std::uint8_t startOfExclusive = 0xf0;
constexpr std::uint8_t endOfExclusive = 0xf7;
constexpr int commandOffset = 6; // in the whole message, F0 included
constexpr int blockFlagOffset = 7;
constexpr std::uint8_t lastBlock = 0x01;

namespace protocol = midi::protocol;
// The command of the pedal's SVN number reply: any but those with a meaning of their own.
constexpr std::uint8_t svnNumberReply = 0x04;

// Where the stand-in image carries its SVN number: five 7-bit groups, least significant
// first, at the start of the first data message's payload.
constexpr int svnOffset = 8;
constexpr int svnGroups = 5;

constexpr int reportsPerImage = 10;

/** The 7-bit packing of the pedal's replies: a head byte carrying the top bits of up to
    seven following bytes. */
juce::Array<std::uint8_t> pack7Bit(const std::vector<std::uint8_t>& bytes)
{
    juce::Array<std::uint8_t> packed;
    for (std::size_t group = 0; group < bytes.size(); group += 7)
    {
        const auto count = std::min<std::size_t>(7, bytes.size() - group);
        std::uint8_t head = 0;
        for (std::size_t i = 0; i < count; ++i)
            if (bytes[group + i] & 0x80)
                head |= static_cast<std::uint8_t>(1 << (6 - i));
        packed.add(head);
        for (std::size_t i = 0; i < count; ++i)
            packed.add(bytes[group + i] & 0x7f);
    }
    return packed;
}

juce::MidiMessage sysEx(std::initializer_list<std::uint8_t> bytes)
{
    const std::vector<std::uint8_t> message(bytes);
    return juce::MidiMessage(message.data(), static_cast<int>(message.size()));
}
} // namespace

SimulatedPedal::SimulatedPedal(PedalPorts& portsToUse, const std::uint8_t* referenceImage, int referenceSize)
    : SimulatedPedal(portsToUse, referenceImage, referenceSize, Settings())
{
}

SimulatedPedal::SimulatedPedal(PedalPorts& portsToUse, const std::uint8_t* referenceImage, int referenceSize,
                               Settings settingsToUse)
    : ports(portsToUse), settings(std::move(settingsToUse)),
      reference(splitIntoMessages(referenceImage, referenceSize)), installedSvn(settings.previousSvnNumber),
      laterThread([this] { runLaterActions(); })
{
    const std::lock_guard<std::mutex> guard(lock);
    if (settings.pluggedInAfterMs > 0)
    {
        pluggedIn = false;
        later(settings.pluggedInAfterMs,
              [this]
              {
                  pluggedIn = true;
                  showPorts();
                  tell("plugged in");
              });
    }
    showPorts();
}

SimulatedPedal::~SimulatedPedal()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        shuttingDown = true;
    }
    laterChanged.notify_all();
    laterThread.join();
    ports.withdraw();
}

std::vector<SimulatedPedal::Received> SimulatedPedal::received() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return log;
}

std::vector<std::vector<std::uint8_t>> SimulatedPedal::flashed() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return flash;
}

int SimulatedPedal::flashedCount() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return static_cast<int>(flash.size());
}

int SimulatedPedal::installedSvnNumber() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return installedSvn;
}

int SimulatedPedal::restarts() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return restartCount;
}

int SimulatedPedal::svnRepliesSinceRestart() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return svnAnswersSinceRestart;
}

void SimulatedPedal::unplug()
{
    std::unique_lock<std::mutex> guard(lock);
    pluggedIn = false;
    tell("unplugged");
    takePortsAway(guard);
}

void SimulatedPedal::plugIn()
{
    const std::lock_guard<std::mutex> guard(lock);
    pluggedIn = true;
    showPorts();
    tell("plugged in");
}

void SimulatedPedal::powerCycle()
{
    std::unique_lock<std::mutex> guard(lock);
    ++powerUps;
    inBootMode = true;
    restarting = false;
    erased = false;
    imageMessages = 0;
    probesSinceRestart = 0;
    svnAnswersSinceRestart = 0;
    tell("switched off and on in boot mode");
    // Ports that come back are new ones to the host, even under the same name.
    takePortsAway(guard);
}

juce::String SimulatedPedal::portName() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return portsCanBeSeen() ? nameOfWhatRuns() : juce::String();
}

bool SimulatedPedal::portsCanBeSeen() const
{
    return pluggedIn && !restarting;
}

const juce::String& SimulatedPedal::nameOfWhatRuns() const
{
    return inBootMode ? settings.bootName : settings.firmwareName;
}

void SimulatedPedal::takePortsAway(std::unique_lock<std::mutex>& guard)
{
    const bool shown = portsShown;
    portsShown = false;
    ++withdrawalsUnderWay;
    guard.unlock();
    if (shown)
        ports.withdraw();
    guard.lock();
    --withdrawalsUnderWay;
    showPorts();
}

void SimulatedPedal::showPorts()
{
    if (withdrawalsUnderWay > 0)
        return; // the last withdrawal under way shows them afterwards, as the pedal then stands
    const bool visible = portsCanBeSeen();
    if (visible == portsShown)
        return;

    portsShown = visible;
    if (visible)
        ports.present(nameOfWhatRuns(), *this);
    else
        ports.withdraw();
}

std::vector<SimulatedPedal::Received>
SimulatedPedal::receivedWithCommand(std::initializer_list<std::uint8_t> commands) const
{
    const std::lock_guard<std::mutex> guard(lock);
    std::vector<Received> matching;
    for (const auto& message : log)
    {
        const auto& bytes = message.bytes;
        if (bytes.size() > static_cast<std::size_t>(commandOffset) && bytes[0] == startOfExclusive &&
            std::find(commands.begin(), commands.end(), bytes[commandOffset]) != commands.end())
            matching.push_back(message);
    }
    return matching;
}

std::vector<std::vector<std::uint8_t>> SimulatedPedal::splitIntoMessages(const std::uint8_t* image, int size)
{
    std::vector<std::vector<std::uint8_t>> messages;
    std::vector<std::uint8_t> current;
    for (int i = 0; i < size; ++i)
    {
        current.push_back(image[i]);
        if (image[i] == endOfExclusive)
            messages.push_back(std::exchange(current, {}));
    }
    return messages;
}

int SimulatedPedal::svnNumberCarriedBy(const std::vector<std::uint8_t>& firstDataMessage)
{
    if (firstDataMessage.size() < static_cast<std::size_t>(svnOffset + svnGroups))
        return 0;

    std::uint32_t value = 0;
    for (int group = svnGroups - 1; group >= 0; --group)
        value = (value << 7) | firstDataMessage[static_cast<std::size_t>(svnOffset + group)];
    return static_cast<int>(value);
}

void SimulatedPedal::receive(const juce::MidiMessage& message, double timeStampMs)
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto* raw = message.getRawData();
    std::vector<std::uint8_t> bytes(raw, raw + message.getRawDataSize());
    log.push_back({bytes, timeStampMs});

    if (!isForThisPedal(message))
        return;

    if (settings.sendsForeignTraffic)
        sendForeignTraffic();

    switch (bytes[commandOffset])
    {
    case protocol::probe:
        onProbe();
        break;
    case protocol::erase:
        onErase(bytes);
        break;
    case protocol::firmwareData:
        onData(bytes);
        break;
    case protocol::svnNumberRequest:
        onSvnRequest();
        break;
    default: // the finish request, and anything else, needs no answer
        break;
    }
}

void SimulatedPedal::onProbe()
{
    if (!settings.answersProbes)
        return;

    if (!inBootMode && ++probesSinceRestart < settings.answersProbeFromAttempt)
        return;

    const auto modelId =
        settings.probeAnswerModelId.value_or(static_cast<std::uint8_t>(settings.midiId & 0xff));
    const auto data = settings.answersAs == AnswersAs::simulated ? protocol::simulatedPedalMarkBytes()
                                                                 : juce::Array<std::uint8_t>();
    sendAs(static_cast<std::uint16_t>((settings.midiId & 0xff00) | modelId), protocol::probeAnswer, data);
    tell("answered a probe");
}

void SimulatedPedal::onErase(const std::vector<std::uint8_t>& message)
{
    if (!inBootMode)
        return;

    erased = true;
    flash = {message};
    imageMessages = 1;
    installedSvn = noFirmwareSvnNumber;
    tell("erasing its flash");

    if (settings.vanishesAfterPackage == 0)
    {
        pullCable();
        return;
    }
    if (settings.acknowledges)
        later(settings.eraseMs, [this] { answer(protocol::eraseDone); });
}

void SimulatedPedal::onData(const std::vector<std::uint8_t>& message)
{
    if (!inBootMode || !erased)
        return;

    const auto index = imageMessages++;
    if (index == settings.dropsPackage)
        return; // lost on the way: never seen, never acknowledged

    flash.push_back(message);
    if (settings.acknowledges)
        answer(protocol::packageAck);
    reportProgress(index);

    if (index == settings.vanishesAfterPackage)
    {
        pullCable();
        return;
    }

    if (message.size() > static_cast<std::size_t>(blockFlagOffset) && message[blockFlagOffset] == lastBlock)
        restart();
}

void SimulatedPedal::reportProgress(int dataBlock) const
{
    const auto dataBlocks = static_cast<int>(reference.size()) - 1;
    if (dataBlocks < 1)
        return;

    const auto share = dataBlock * reportsPerImage / dataBlocks;
    if (share > (dataBlock - 1) * reportsPerImage / dataBlocks)
        tell("received " + juce::String(share * 100 / reportsPerImage) + "% of the image (" +
             juce::String(dataBlock) + " of " + juce::String(dataBlocks) + " data blocks)");
}

void SimulatedPedal::restart()
{
    const bool complete = flash == reference && flash.size() > 1;
    if (complete)
        installedSvn = svnNumberCarriedBy(flash[1]);
    tell(juce::String(complete ? "received the whole image" : "received an incomplete image") +
         "; restarting with SVN number " + juce::String(installedSvn));

    erased = false;
    inBootMode = false;
    restarting = true;
    probesSinceRestart = 0;
    svnAnswersSinceRestart = 0;
    ++restartCount;
    showPorts();

    if (!settings.comesBack)
        return;

    auto comeBack = [this]
    {
        restarting = false;
        showPorts();
        tell(pluggedIn ? "back as \"" + settings.firmwareName + "\""
                       : juce::String("restarted, its cable out"));
    };
    if (settings.restartMs > 0)
        later(settings.restartMs, comeBack);
    else
        comeBack();
}

void SimulatedPedal::pullCable()
{
    pluggedIn = false;
    showPorts();
    tell("unplugged");
}

void SimulatedPedal::onSvnRequest()
{
    if (++svnRequests == settings.vanishesAtSvnRequest)
    {
        pullCable();
        return;
    }
    if (!settings.answersSvnRequests)
        return;

    ++svnAnswers;
    ++svnAnswersSinceRestart;
    const bool wrong = settings.wrongSvn == WrongSvn::always ||
                       (settings.wrongSvn == WrongSvn::firstTime && svnAnswers == 1);
    const auto number = static_cast<std::uint32_t>(installedSvn + (wrong ? 1 : 0));
    tell("reporting SVN number " + juce::String(static_cast<int>(number)));

    answer(svnNumberReply,
           pack7Bit({static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                     static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)}));
}

bool SimulatedPedal::isForThisPedal(const juce::MidiMessage& message) const
{
    // The same acceptance rule as the updater's: the pedal's header and a command byte.
    return message.isSysEx() && protocol::classify(message.getSysExData(), message.getSysExDataSize(),
                                                   settings.midiId) != protocol::Incoming::dropped;
}

void SimulatedPedal::answer(std::uint8_t command, const juce::Array<std::uint8_t>& data)
{
    sendAs(settings.midiId, command, data);
}

void SimulatedPedal::sendAs(std::uint16_t midiId, std::uint8_t command, const juce::Array<std::uint8_t>& data)
{
    auto body = protocol::request(midiId, static_cast<protocol::Command>(command), false);
    body.addArray(data);
    const auto message = protocol::framed(body);
    ports.send(juce::MidiMessage(message.begin(), message.size()));
}

void SimulatedPedal::sendForeignTraffic()
{
    const auto deviceId = static_cast<std::uint8_t>(settings.midiId >> 8);
    const auto otherModel = static_cast<std::uint8_t>((settings.midiId & 0xff) ^ 0x01);
    const auto otherDevice = static_cast<std::uint8_t>(deviceId ^ 0x01);
    const auto modelId = static_cast<std::uint8_t>(settings.midiId & 0xff);

    for (const auto& message : {
             sysEx({0xf0, 0x7e, 0x7f, 0x06, 0x02, 0xf7}),             // universal identity reply
             sysEx({0xf0, 0x00, 0x20, 0x29, 0x02, 0x0c, 0x01, 0xf7}), // another maker
             sysEx({0xf0, 0x00, 0x5c, 0x47, deviceId, otherModel, protocol::probeAnswer,
                    0xf7}), // another model
             sysEx(
                 {0xf0, 0x00, 0x5c, 0x47, otherDevice, modelId, protocol::eraseDone, 0xf7}), // another device
             sysEx({0xf0, 0x00, 0x5c, 0x47, deviceId, modelId, 0xf7}),                       // no command
             sysEx({0xf0, 0x00, 0x5c, 0xf7}),                                                // cut-off header
             sysEx({0xf0, 0xf7}),                                                            // empty
             juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)),
             juce::MidiMessage::noteOff(1, 60),
             juce::MidiMessage::midiClock(),
         })
        ports.send(message);
}

void SimulatedPedal::tell(const juce::String& what) const
{
    if (settings.report)
        settings.report(what);
}

void SimulatedPedal::later(int milliseconds, std::function<void()> action)
{
    pending.push_back({juce::Time::getMillisecondCounterHiRes() + timing::Pause::scaled(milliseconds),
                       powerUps, std::move(action)});
    laterChanged.notify_all();
}

void SimulatedPedal::runLaterActions()
{
    std::unique_lock<std::mutex> guard(lock);
    while (!shuttingDown)
    {
        if (pending.empty())
        {
            laterChanged.wait(guard);
            continue;
        }

        auto next = std::min_element(pending.begin(), pending.end(),
                                     [](const Delayed& a, const Delayed& b) { return a.dueMs < b.dueMs; });
        const auto waitMs = next->dueMs - juce::Time::getMillisecondCounterHiRes();
        if (waitMs > 0)
        {
            laterChanged.wait_for(guard, std::chrono::duration<double, std::milli>(waitMs));
            continue;
        }

        auto action = std::move(next->action);
        const bool sincePowerUp = next->powerUp == powerUps;
        pending.erase(next);
        if (sincePowerUp)
            action();
    }
}

} // namespace pedal
