#include "pedal/PedalChoice.h"
#include "midi/Midi.h"
#include "model/EmbeddedImage.h"
#include "pedal/SilentDevice.h"
#include "pedal/VirtualMidi.h"

#include <gtest/gtest.h>

using pedal::PedalChoice;

namespace
{

constexpr std::uint16_t kv48MidiId = 0x003C;

struct ChoiceCase
{
    const char* name;
    PedalChoice::Run run;
    bool updatesTheRealPedal;
    const char* why = "";
};

class PedalChoiceTest : public testing::TestWithParam<ChoiceCase>
{
};

} // namespace

// A pedal in boot mode sits on the system's ports, where the program would otherwise
// find and update it. The link is made as the simulated build makes it and then looks
// for the pedal; a run that may not touch real hardware must leave that pedal untouched,
// and must not even open the system's ports.
TEST_P(PedalChoiceTest, OnlyAnUnmodifiedRunReachesARealPedal)
{
    pedal::VirtualMidi system;
    pedal::SilentDevice realPedal;
    const auto realPorts = system.addDevice();
    realPorts->present("KV48 boot", realPedal);

    int systemPortsOpened = 0;
    const PedalChoice::SystemPorts systemPorts = [&]
    {
        ++systemPortsOpened;
        return system.hostPorts();
    };
    juce::StringArray said;

    midi::Midi link(false, PedalChoice::choose(GetParam().run, systemPorts, {},
                                               [&](const juce::String& line) { said.add(line); }));
    const bool found = link.openDevice(kv48MidiId);

    if (GetParam().updatesTheRealPedal)
    {
        EXPECT_EQ(systemPortsOpened, 1);
        EXPECT_FALSE(realPedal.received().empty()) << "the real pedal was never probed";
    }
    else
    {
        EXPECT_EQ(systemPortsOpened, 0);
        EXPECT_TRUE(realPedal.received().empty());
        EXPECT_TRUE(found) << "the simulated pedal answers in its place";
        EXPECT_TRUE(said.joinIntoString("\n").contains("left alone")) << said.joinIntoString("\n");
        EXPECT_TRUE(said.joinIntoString("\n").contains(GetParam().why)) << said.joinIntoString("\n");
    }
}

// Run: {pace given, pedal settings given, test image}
INSTANTIATE_TEST_SUITE_P(
    Runs, PedalChoiceTest,
    testing::Values(ChoiceCase{"Unmodified", {false, false, false}, true},
                    ChoiceCase{"PaceGiven", {true, false, false}, false, "pace"},
                    ChoiceCase{"PedalSettingGiven", {false, true, false}, false, "options"},
                    ChoiceCase{"PaceWithPedalSetting", {true, true, false}, false, "pace"},
                    ChoiceCase{"TestImage", {false, false, true}, false, "test image"},
                    // This build's own image: the committed stand-in, unless a build was given
                    // another image.
                    ChoiceCase{"UnmodifiedWithThisBuildsImage",
                               {false, false, model::embedded::isTestImage},
                               !model::embedded::isTestImage,
                               "test image"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PedalChoice, WithoutAPedalInBootModeTheSimulatedOneIsUpdated)
{
    pedal::VirtualMidi system;
    pedal::SilentDevice otherDevice;
    const auto otherPorts = system.addDevice();
    otherPorts->present("Other MIDI device", otherDevice);

    midi::Midi link(false, PedalChoice::choose(
                               {}, [&] { return system.hostPorts(); }, {}, [](const juce::String&) {}));
    EXPECT_TRUE(link.openDevice(kv48MidiId));
    EXPECT_TRUE(otherDevice.received().empty()) << "the simulated pedal has a MIDI system of its own";
}
