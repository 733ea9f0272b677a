#include "midi/Midi.h"
#include "midi/PortPairing.h"
#include "midi/SysExProtocol.h"
#include "model/FirmwareClass.h"
#include "pedal/SilentDevice.h"
#include "pedal/SimulatedPedal.h"
#include "pedal/VirtualMidi.h"
#include "support/ScriptedPorts.h"
#include "timing/Pause.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using pedal::SimulatedPedal;
using Bytes = std::vector<std::uint8_t>;

namespace
{

constexpr std::uint16_t pedalId = 0x003c;
const Bytes probeMessage{0xf0, 0x00, 0x5c, 0x47, 0x00, 0x3c, 0x00, 0xf7};

juce::Array<std::uint8_t> toArray(const Bytes& bytes)
{
    return juce::Array<std::uint8_t>(bytes.data(), static_cast<int>(bytes.size()));
}

/** Waits, bounded, for `condition`. */
template <class Condition> bool eventually(Condition condition, int timeoutMs = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::Thread::sleep(1);
    }
    return true;
}

std::vector<Bytes> bytesOf(const std::vector<pedal::Received>& received)
{
    std::vector<Bytes> result;
    for (const auto& message : received)
        result.push_back(message.bytes);
    return result;
}

/** The link on a virtual MIDI system, at ten times the pedal's pace. */
class MidiLinkTest : public testing::Test
{
protected:
    /** Powers up a pedal on a new port pair. */
    SimulatedPedal& addPedal(SimulatedPedal::Settings settings = {})
    {
        devices.push_back(system.addDevice());
        pedals.push_back(std::make_unique<SimulatedPedal>(*devices.back(), firmware.getData(),
                                                          firmware.getSize(), std::move(settings)));
        return *pedals.back();
    }

    /** A port pair that takes everything and never answers. */
    pedal::SilentDevice& addSilentDevice(const juce::String& name)
    {
        devices.push_back(system.addDevice());
        silentDevices.push_back(std::make_unique<pedal::SilentDevice>());
        devices.back()->present(name, *silentDevices.back());
        return *silentDevices.back();
    }

    const timing::Pause::ScopedSpeedUp fast{10.0};
    pedal::VirtualMidi system;
    FirmwareClass firmware;
    std::vector<std::unique_ptr<pedal::PedalPorts>> devices;
    std::vector<std::unique_ptr<pedal::SilentDevice>> silentDevices;
    std::vector<std::unique_ptr<SimulatedPedal>> pedals;
    midi::Midi link{false, system.hostPorts()};
};

} // namespace

TEST_F(MidiLinkTest, WithoutPortsOpenDeviceFailsAtOnce)
{
    const timing::Pause::ScopedSpeedUp slow(0.01); // a probe wait would now take 30 s
    const auto started = juce::Time::getMillisecondCounter();

    EXPECT_FALSE(link.openDevice(pedalId));
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 1000u);
    EXPECT_TRUE(system.hostEvents().empty());
}

TEST_F(MidiLinkTest, FindsOpensAndNamesThePedal)
{
    auto& pedal = addPedal();

    ASSERT_TRUE(link.openDevice(pedalId));
    juce::String name;
    link.getDeviceName(name);
    EXPECT_EQ(name, "KV48 boot");
    EXPECT_EQ(bytesOf(pedal.received()), std::vector<Bytes>{probeMessage});
    EXPECT_EQ(system.hostEvents(),
              (std::vector<juce::String>{"open in-0-1", "start in-0-1", "open out-0-1"}));
}

TEST_F(MidiLinkTest, SendsTheLongProbeWhenAskedTo)
{
    auto& pedal = addPedal();
    midi::Midi longFormLink(true, system.hostPorts());

    longFormLink.openDevice(pedalId);
    const Bytes longProbe{0xf0, 0x00, 0x5c, 0x47, 0x00, 0x3c, 0x00, 0x00, 0x66, 0x77, 0xf7};
    EXPECT_EQ(bytesOf(pedal.received()), std::vector<Bytes>{longProbe});
}

TEST_F(MidiLinkTest, TriesEveryEqualNamedPairInOrderAndClosesTheSilentOnes)
{
    auto& twin = addSilentDevice("KV48 boot");
    auto& pedal = addPedal();

    // Inputs outer, outputs inner: the twin's input is tried with both outputs first, and
    // a probe that reaches the pedal through a foreign input's pair is answered where
    // nobody listens.
    ASSERT_TRUE(link.openDevice(pedalId));
    EXPECT_EQ(system.hostEvents(),
              (std::vector<juce::String>{"open in-0-1",  "start in-0-1",  "open out-0-1", "stop in-0-1",
                                         "close in-0-1", "close out-0-1", "open in-0-1",  "start in-0-1",
                                         "open out-1-1", "stop in-0-1",   "close in-0-1", "close out-1-1",
                                         "open in-1-1",  "start in-1-1",  "open out-0-1", "stop in-1-1",
                                         "close in-1-1", "close out-0-1", "open in-1-1",  "start in-1-1",
                                         "open out-1-1"}));
    EXPECT_EQ(bytesOf(twin.received()), (std::vector<Bytes>{probeMessage, probeMessage}));
    EXPECT_EQ(bytesOf(pedal.received()), (std::vector<Bytes>{probeMessage, probeMessage}));

    // What is sent now goes to the pedal's pair, not to the silent one.
    EXPECT_TRUE(link.sendSysEx(toArray({0x00, 0x5c, 0x47, 0x00, 0x3c, 0x03})));
    EXPECT_EQ(twin.received().size(), 2u);
    EXPECT_EQ(pedal.received().size(), 3u);
}

TEST_F(MidiLinkTest, PairsOnlyNamesThatAreExactlyEqual)
{
    addSilentDevice("KV48 boot");
    SimulatedPedal::Settings lowerCase;
    lowerCase.bootName = "kv48 BOOT";
    auto& pedal = addPedal(lowerCase);

    ASSERT_TRUE(link.openDevice(pedalId));
    juce::String name;
    link.getDeviceName(name);
    EXPECT_EQ(name, "kv48 BOOT");
    // Had the silent input been paired with the pedal's output, the pedal would have been
    // probed twice.
    EXPECT_EQ(bytesOf(pedal.received()), std::vector<Bytes>{probeMessage});
}

namespace
{

using Held = pedal::VirtualMidi::Held;

struct HeldCase
{
    const char* name;
    Held held;
    std::vector<juce::String> hostEvents; // until the link gives up
};

// Either port held is enough: a pair whose output another program holds is in use too,
// and the input opened before it is closed again.
class MidiLinkHeldElsewhere : public MidiLinkTest, public testing::WithParamInterface<HeldCase>
{
};

} // namespace

TEST_P(MidiLinkHeldElsewhere, APairAnotherProgramHoldsIsReportedAndNotProbed)
{
    auto& pedal = addPedal();
    system.setInUseElsewhere(0, GetParam().held);

    EXPECT_FALSE(link.openDevice(pedalId));
    juce::StringArray inUse;
    link.getDevicesInUse(inUse);
    EXPECT_EQ(inUse, juce::StringArray{"KV48 boot"});
    EXPECT_TRUE(pedal.received().empty());
    EXPECT_EQ(system.hostEvents(), GetParam().hostEvents);

    // Once the other program lets go, the pedal is found and nothing is reported in use.
    system.setInUseElsewhere(0, Held::neither);
    EXPECT_TRUE(link.openDevice(pedalId));
    link.getDevicesInUse(inUse);
    EXPECT_TRUE(inUse.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ports, MidiLinkHeldElsewhere,
    testing::Values(HeldCase{"Both", Held::both, {}}, HeldCase{"Input", Held::input, {}},
                    HeldCase{"Output", Held::output, {"open in-0-1", "start in-0-1", "close in-0-1"}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{

using Naming = pedal::VirtualMidi::Naming;

// Port names as Windows presents a USB-MIDI device's: the product string, cut to the
// 31 characters a port name holds, decorations included.
juce::String cut(const juce::String& name)
{
    return name.substring(0, midi::PortPairing::longestName);
}

Naming firstPort(const juce::String& instancePrefix = {})
{
    return [instancePrefix](const juce::String& name, bool) { return cut(instancePrefix + name); };
}

// A device's further ports: "MIDIIN2 (name)", "MIDIOUT2 (name)".
Naming furtherPort(int number, const juce::String& instancePrefix = {})
{
    return [number, instancePrefix](const juce::String& name, bool isInput)
    {
        return cut(juce::String(isInput ? "MIDIIN" : "MIDIOUT") + juce::String(number) + " (" +
                   instancePrefix + name + ")");
    };
}

// Windows MIDI Services' names from the device and its jacks.
Naming withJackNames()
{
    return [](const juce::String& name, bool isInput) { return cut(name + (isInput ? " In" : " Out")); };
}

struct NamedDevice
{
    juce::String name; // as the device names itself
    Naming naming;
    bool answers; // a pedal that answers the probe, or a device that never does
};

struct NamingCase
{
    const char* name;
    std::vector<NamedDevice> devices; // in the system's order
    juce::String pedalFoundAs;
};

class WindowsPortNames : public MidiLinkTest, public testing::WithParamInterface<NamingCase>
{
};

// The devices of the input and the output of every pair the link opened, from the host's
// events: "open in-<device>-<generation>" ... "open out-<device>-<generation>".
std::vector<std::pair<juce::String, juce::String>>
devicesOfPairsTried(const std::vector<juce::String>& events)
{
    std::vector<std::pair<juce::String, juce::String>> pairs;
    juce::String inputDevice;
    for (const auto& event : events)
    {
        const auto device =
            event.fromFirstOccurrenceOf("-", false, false).upToFirstOccurrenceOf("-", false, false);
        if (event.startsWith("open in-"))
            inputDevice = device;
        else if (event.startsWith("open out-"))
            pairs.emplace_back(inputDevice, device);
    }
    return pairs;
}

} // namespace

TEST_P(WindowsPortNames, FindsThePedalAndNeverPairsTwoDevices)
{
    for (const auto& device : GetParam().devices)
    {
        devices.push_back(system.addDevice(device.naming));
        if (device.answers)
        {
            SimulatedPedal::Settings settings;
            settings.bootName = device.name;
            pedals.push_back(std::make_unique<SimulatedPedal>(*devices.back(), firmware.getData(),
                                                              firmware.getSize(), settings));
        }
        else
        {
            silentDevices.push_back(std::make_unique<pedal::SilentDevice>());
            devices.back()->present(device.name, *silentDevices.back());
        }
    }

    ASSERT_TRUE(link.openDevice(pedalId));
    juce::String name;
    link.getDeviceName(name);
    EXPECT_EQ(name, GetParam().pedalFoundAs);
    const auto pairs = devicesOfPairsTried(system.hostEvents());
    for (const auto& [input, output] : pairs)
        EXPECT_EQ(input, output) << "the input of one device tried with the output of another";
    EXPECT_EQ(pedals.back()->received().size(), 1u) << "probed once, through its own pair";
}

const juce::String longProduct = "KV48 boot loader, firmware update mode";

INSTANTIATE_TEST_SUITE_P(
    Names, WindowsPortNames,
    testing::Values(
        NamingCase{"UnderWine",
                   {{"Midi Through - Midi Through Port-0", {}, false}, {"KV48 - KV48 boot", {}, true}},
                   "KV48 - KV48 boot"},
        NamingCase{"FirstPort",
                   {{"Other device", firstPort(), false}, {"KV48 boot", firstPort(), true}},
                   "KV48 boot"},
        NamingCase{"FurtherPort",
                   {{"KV48 boot", firstPort(), false}, {"KV48 boot", furtherPort(2), true}},
                   "MIDIIN2 (KV48 boot)"},
        NamingCase{
            "LongProductStringCut", {{longProduct, firstPort(), true}}, "KV48 boot loader, firmware upda"},
        NamingCase{"LongProductStringOnAFurtherPort",
                   {{longProduct, firstPort(), false}, {longProduct, furtherPort(2), true}},
                   "MIDIIN2 (KV48 boot loader, firm"},
        NamingCase{"TwoPedals",
                   {{"KV48 boot", firstPort(), false}, {"KV48 boot", firstPort("2- "), true}},
                   "2- KV48 boot"},
        NamingCase{"TwoPedalsOnFurtherPorts",
                   {{"KV48 boot", furtherPort(2), false}, {"KV48 boot", furtherPort(2, "2- "), true}},
                   "MIDIIN2 (2- KV48 boot)"},
        NamingCase{"InputAndOutputNamedApart",
                   {{"Keyboard", withJackNames(), false}, {"KV48 boot", withJackNames(), true}},
                   "KV48 boot In"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MidiLinkTest, IgnoresProbeAnswersForAnotherModel)
{
    SimulatedPedal::Settings otherModel;
    otherModel.probeAnswerModelId = 0x3d;
    addPedal(otherModel);

    EXPECT_FALSE(link.openDevice(pedalId));
    EXPECT_EQ(system.hostEvents().back(), "close out-0-1");
    EXPECT_FALSE(link.sendSysEx(toArray({0x01})));
}

TEST_F(MidiLinkTest, ProbesCarryTheIdAskedFor)
{
    auto& pedal = addPedal();

    EXPECT_FALSE(link.openDevice(0x013c));
    const Bytes probeForOtherDevice{0xf0, 0x00, 0x5c, 0x47, 0x01, 0x3c, 0x00, 0xf7};
    EXPECT_EQ(bytesOf(pedal.received()), std::vector<Bytes>{probeForOtherDevice});
    EXPECT_EQ(link.getDeviceId(), 0x01);
    EXPECT_EQ(link.getModelId(), 0x3c);
}

TEST_F(MidiLinkTest, SendSysExFramesOnlyWhatIsNotAlreadyAMessage)
{
    auto& pedal = addPedal();
    const Bytes package(firmware.getData() + 9, firmware.getData() + 9 + 599);

    EXPECT_FALSE(link.sendSysEx(toArray(package))) << "closed link sends nothing";
    ASSERT_TRUE(link.openDevice(pedalId));
    EXPECT_TRUE(link.sendSysEx(toArray(package)));
    EXPECT_TRUE(link.sendSysEx(toArray({0x00, 0x5c, 0x47, 0x00, 0x3c, 0x03})));
    EXPECT_TRUE(link.sendSysEx({}));

    const auto received = bytesOf(pedal.received());
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[1], package);
    EXPECT_EQ(received[2], (Bytes{0xf0, 0x00, 0x5c, 0x47, 0x00, 0x3c, 0x03, 0xf7}));
    EXPECT_EQ(received[3], (Bytes{0xf0, 0xf7}));
}

TEST_F(MidiLinkTest, ReadsTheReplyAndDropsForeignTraffic)
{
    SimulatedPedal::Settings noisy;
    noisy.sendsForeignTraffic = true;
    auto& pedal = addPedal(noisy);
    ASSERT_TRUE(link.openDevice(pedalId));

    juce::Array<std::uint8_t> reply;
    ASSERT_TRUE(link.sendAndReceive(toArray({0x00, 0x5c, 0x47, 0x00, 0x3c, 0x03}), reply, 20));
    // Only the pedal's own reply: header, reply command and the packed number.
    EXPECT_EQ(reply.size(), 6 + 5);
    EXPECT_EQ(reply[5], 0x04);
    EXPECT_EQ(pedal.installedSvnNumber(), 268570000);
}

TEST_F(MidiLinkTest, SendAndReceiveFailsOnAClosedLinkOrWithoutReply)
{
    SimulatedPedal::Settings mute;
    mute.answersSvnRequests = false;
    addPedal(mute);
    juce::Array<std::uint8_t> reply{0x7f};

    EXPECT_FALSE(link.sendAndReceive(toArray({0x00}), reply, 20));
    ASSERT_TRUE(link.openDevice(pedalId));
    EXPECT_FALSE(link.sendAndReceive(toArray({0x00, 0x5c, 0x47, 0x00, 0x3c, 0x03}), reply, 20));
    EXPECT_EQ(reply, juce::Array<std::uint8_t>{0x7f}) << "the reply array is left alone";
}

TEST_F(MidiLinkTest, EraseDoneAndPackageAcksAreConsumedOnce)
{
    SimulatedPedal::Settings acknowledging;
    acknowledging.acknowledges = true;
    acknowledging.eraseMs = 100;
    addPedal(acknowledging);
    ASSERT_TRUE(link.openDevice(pedalId));

    EXPECT_FALSE(link.pollEraseDone());
    link.sendSysEx(juce::Array<std::uint8_t>(firmware.getData(), 9));
    ASSERT_TRUE(eventually([&] { return link.pollEraseDone(); }));
    EXPECT_FALSE(link.pollEraseDone());

    link.sendSysEx(juce::Array<std::uint8_t>(firmware.getData() + 9, 599));
    EXPECT_TRUE(link.waitPackageAck(1500));
    EXPECT_FALSE(link.waitPackageAck(100));
}

TEST_F(MidiLinkTest, FindingNothingClosesThePairHeldBefore)
{
    addPedal();
    ASSERT_TRUE(link.openDevice(pedalId));

    devices.back()->withdraw(); // the pedal is unplugged
    EXPECT_FALSE(link.openDevice(pedalId));

    juce::String name = "stale";
    link.getDeviceName(name);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(link.sendSysEx(toArray({0x01}))) << "nothing may be sent to the vanished pedal's port";
    const auto events = system.hostEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(std::vector<juce::String>(events.end() - 2, events.end()),
              (std::vector<juce::String>{"close in-0-1", "close out-0-1"}));
}

// The link tells whether the pair it holds is still on the system, by the ports' identities:
// another device's ports coming and going do not count, nor do new ports of the same name.
TEST_F(MidiLinkTest, KnowsWhenTheHeldPedalHasVanished)
{
    EXPECT_FALSE(link.isDevicePresent()) << "nothing held";
    addSilentDevice("Other equipment");
    addPedal();
    ASSERT_TRUE(link.openDevice(pedalId));
    EXPECT_TRUE(link.isDevicePresent());

    devices.front()->withdraw();
    EXPECT_TRUE(link.isDevicePresent()) << "another device went";

    devices.back()->withdraw(); // the pedal is unplugged
    EXPECT_FALSE(link.isDevicePresent());
    addSilentDevice("KV48 boot");
    EXPECT_FALSE(link.isDevicePresent()) << "a new pair of the same name is not the one held";

    link.closeDevice();
    EXPECT_FALSE(link.isDevicePresent());
}

TEST_F(MidiLinkTest, CloseLetsGoOfThePorts)
{
    addPedal();
    ASSERT_TRUE(link.openDevice(pedalId));

    link.closeDevice();
    juce::String name = "stale";
    link.getDeviceName(name);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(link.sendSysEx(toArray({0x01})));
    EXPECT_EQ(system.hostEvents().back(), "close out-0-1");
    link.closeDevice(); // harmless when closed
}

namespace
{

const Bytes reply{0xf0, 0x00, 0x5c, 0x47, 0x00, 0x3c, 0x04, 0xf7};

/**
    A far end that answers the probe at once, and anything else with a reply after a set
    delay in real time: at once on the sending thread, or later from a thread of its own.
*/
class DelayedReplier
{
public:
    explicit DelayedReplier(int replyDelayMsToUse) : replyDelayMs(replyDelayMsToUse) {}
    ~DelayedReplier() { waitForReply(); }

    std::unique_ptr<testing_support::ScriptedPorts> ports()
    {
        return std::make_unique<testing_support::ScriptedPorts>(
            "echo", [this](auto& far, const auto& message) { answer(far, message); },
            [this] { waitForReply(); });
    }

private:
    void answer(testing_support::ScriptedPorts& far, const juce::MidiMessage& message)
    {
        if (message.getRawData()[6] == midi::protocol::probe)
            return far.answerProbe(pedalId);

        if (replyDelayMs == 0)
            return far.deliver(reply);

        replier = std::thread(
            [&far, delay = replyDelayMs]
            {
                juce::Thread::sleep(delay);
                far.deliver(reply);
            });
    }

    void waitForReply()
    {
        if (replier.joinable())
            replier.join();
    }

    const int replyDelayMs;
    std::thread replier;
};

struct ReplyTimingCase
{
    const char* name;
    int replyDelayMs; // real milliseconds
    int polls;
    bool replied;
};

class SendAndReceiveTiming : public testing::TestWithParam<ReplyTimingCase>
{
};

} // namespace

// The reply window in real time: a poll is 100 ms here. A reply at 1950 ms comes within
// the 20th poll, so 20 polls catch it (a busy machine only makes the polls later); 10
// polls have long given up, with room for every sleep to run late.
TEST_P(SendAndReceiveTiming, ChecksOnceRightAwayThenOncePerPoll)
{
    DelayedReplier farEnd(GetParam().replyDelayMs);
    midi::Midi link(false, farEnd.ports());
    ASSERT_TRUE(link.openDevice(pedalId));
    const timing::Pause::ScopedSpeedUp slow(0.1);

    const auto started = juce::Time::getMillisecondCounter();
    juce::Array<std::uint8_t> reply;
    EXPECT_EQ(link.sendAndReceive(toArray({0x00, 0x5c, 0x47, 0x00, 0x3c, 0x03}), reply, GetParam().polls),
              GetParam().replied);
    const auto elapsed = juce::Time::getMillisecondCounter() - started;

    if (GetParam().replied)
    {
        EXPECT_EQ(reply, toArray({0x00, 0x5c, 0x47, 0x00, 0x3c, 0x04}));
    }
    if (GetParam().replyDelayMs == 0)
    {
        EXPECT_LT(elapsed, 50u) << "a reply there at the first check needs no sleep";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SendAndReceiveTiming,
                         testing::Values(ReplyTimingCase{"AlreadyThereAtTheFirstCheck", 0, 20, true},
                                         ReplyTimingCase{"DuringTheLastPoll", 1950, 20, true},
                                         ReplyTimingCase{"AfterTheLastPoll", 1950, 10, false},
                                         ReplyTimingCase{"NegativeCountMeansNoPolls", 1950, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Replies can come at any moment, also while a new request clears the buffer. A request
// that reports a reply must hand over whole replies, never an emptied buffer: that would
// spend one of the few SVN attempts and throw away the real reply that follows.
TEST(ReplyBuffer, AReportedReplyIsAlwaysWhole)
{
    auto ownedPorts = std::make_unique<testing_support::ScriptedPorts>("flooded",
                                                                       [](auto& far, const auto& message)
                                                                       {
                                                                           if (message.getRawData()[6] ==
                                                                               midi::protocol::probe)
                                                                               far.answerProbe(pedalId);
                                                                       });
    auto& ports = *ownedPorts;
    midi::Midi link(false, std::move(ownedPorts));
    ASSERT_TRUE(link.openDevice(pedalId));

    std::atomic<bool> flooding{true};
    std::thread flood(
        [&]
        {
            while (flooding)
                ports.deliver(reply);
        });

    const auto wholeReply = toArray({0x00, 0x5c, 0x47, 0x00, 0x3c, 0x04});
    int reported = 0;
    int broken = 0;
    for (int request = 0; request < 200000; ++request)
    {
        juce::Array<std::uint8_t> received;
        if (!link.sendAndReceive(toArray({0x00, 0x5c, 0x47, 0x00, 0x3c, 0x03}), received, 0))
            continue;
        ++reported;
        bool whole = !received.isEmpty() && received.size() % wholeReply.size() == 0;
        for (int i = 0; whole && i < received.size(); ++i)
            whole = received[i] == wholeReply[i % wholeReply.size()];
        broken += whole ? 0 : 1;
    }
    flooding = false;
    flood.join();

    EXPECT_GT(reported, 0);
    EXPECT_EQ(broken, 0) << "of " << reported << " reported replies";
}

namespace
{

Bytes markBytes()
{
    const auto mark = midi::protocol::simulatedPedalMarkBytes();
    return Bytes(mark.begin(), mark.end());
}

struct MarkCase
{
    const char* name;
    std::function<Bytes()> dataAfterCommand;
    bool simulated;
};

class ProbeAnswerMark : public testing::TestWithParam<MarkCase>
{
};

} // namespace

// Only the whole mark, exactly, makes a simulated pedal: anything else answers as a real
// pedal may, and a test image must not go to it. Every answer finds the pedal.
TEST_P(ProbeAnswerMark, TellsASimulatedPedalFromARealOne)
{
    Bytes answer{0xf0, 0x00, 0x5c, 0x47, 0x00, 0x3c, midi::protocol::probeAnswer};
    const auto data = GetParam().dataAfterCommand();
    answer.insert(answer.end(), data.begin(), data.end());
    answer.push_back(0xf7);
    midi::Midi link(false, std::make_unique<testing_support::ScriptedPorts>(
                               "KV48 boot", [&answer](auto& far, const auto&) { far.deliver(answer); }));
    const timing::Pause::ScopedSpeedUp fast(10.0);

    ASSERT_TRUE(link.openDevice(pedalId));
    EXPECT_EQ(link.isSimulatedPedal(), GetParam().simulated);
    link.closeDevice();
    EXPECT_FALSE(link.isSimulatedPedal()) << "nothing held, nothing simulated";
}

INSTANTIATE_TEST_SUITE_P(Answers, ProbeAnswerMark,
                         testing::Values(MarkCase{"Marked", markBytes, true},
                                         MarkCase{"AsTheRealPedal", [] { return Bytes{}; }, false},
                                         MarkCase{"OneByteOff",
                                                  []
                                                  {
                                                      auto bytes = markBytes();
                                                      bytes[3] ^= 0x01;
                                                      return bytes;
                                                  },
                                                  false},
                                         MarkCase{"Truncated",
                                                  []
                                                  {
                                                      auto bytes = markBytes();
                                                      bytes.pop_back();
                                                      return bytes;
                                                  },
                                                  false},
                                         MarkCase{"WithAByteMore",
                                                  []
                                                  {
                                                      auto bytes = markBytes();
                                                      bytes.push_back(0x20);
                                                      return bytes;
                                                  },
                                                  false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The simulated pedal marks its answer unless told to answer as the real pedal does; what
// the link learnt of one pedal holds for that one only.
TEST_F(MidiLinkTest, SimulatedPedalIsMarkedUnlessItAnswersAsTheRealOne)
{
    SimulatedPedal::Settings real;
    real.answersAs = SimulatedPedal::AnswersAs::real;
    addPedal(real);
    SimulatedPedal::Settings simulated;
    simulated.midiId = 0x013c;
    simulated.bootName = "KV48 boot 2";
    addPedal(simulated);

    ASSERT_TRUE(link.openDevice(pedalId));
    EXPECT_FALSE(link.isSimulatedPedal());
    ASSERT_TRUE(link.openDevice(0x013c));
    EXPECT_TRUE(link.isSimulatedPedal());
    ASSERT_FALSE(link.openDevice(0x023c));
    EXPECT_FALSE(link.isSimulatedPedal()) << "nothing found, nothing simulated";
}
