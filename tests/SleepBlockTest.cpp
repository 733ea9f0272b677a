#include "platform/SleepBlock.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS

#include <windows.h>

// The thread's execution state is what the system hands back when it is set: setting the
// same state again reads it without changing it.
TEST(SleepBlock, KeepsTheSystemRequiredWhileItLastsAndHandsItBackAfter)
{
    constexpr auto required = ES_CONTINUOUS | ES_SYSTEM_REQUIRED;
    {
        const platform::SleepBlock block("Quillex", "Firmware update in progress");
        EXPECT_TRUE(block.isHeld());
        EXPECT_EQ(SetThreadExecutionState(required), static_cast<EXECUTION_STATE>(required));
    }
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), static_cast<EXECUTION_STATE>(ES_CONTINUOUS))
        << "the system still required after the block ended";
}

#else

#include <cstdlib>
#include <optional>
#include <string>

using platform::SleepBlock;

namespace
{

constexpr const char* busAddressVariable = "DBUS_SYSTEM_BUS_ADDRESS";
constexpr int busStartMs = 10000;

/** The system bus's address as this test sets it, and back to what it was after. */
class SystemBusAt
{
public:
    explicit SystemBusAt(const juce::String& address)
    {
        if (const auto* const was = std::getenv(busAddressVariable))
            before = was;
        ::setenv(busAddressVariable, address.toRawUTF8(), 1);
    }
    ~SystemBusAt()
    {
        if (before.has_value())
            ::setenv(busAddressVariable, before->c_str(), 1);
        else
            ::unsetenv(busAddressVariable);
    }

private:
    std::optional<std::string> before;
};

/** A message bus of this test's own, on which no logind has a name. */
class BusWithoutLogind
{
public:
    BusWithoutLogind()
    {
        if (!daemon.start("dbus-daemon --session --nofork --nopidfile --print-address=1"))
            return;
        juce::String said;
        const auto deadline = juce::Time::getMillisecondCounter() + busStartMs;
        char byte = 0;
        while (!said.endsWithChar('\n') && juce::Time::getMillisecondCounter() < deadline &&
               daemon.readProcessOutput(&byte, 1) == 1)
            said += juce::String::charToString(byte);
        address = said.trim();
    }

    juce::String address;

private:
    juce::ChildProcess daemon;
};

struct NoLogindCase
{
    const char* name;
    juce::String (*address)(BusWithoutLogind& bus);
};

class SleepBlockWithoutLogind : public testing::TestWithParam<NoLogindCase>
{
};

} // namespace

// Where nothing can hold the computer awake, an update runs as it would without the block:
// nothing held, nothing said, and no wait.
TEST_P(SleepBlockWithoutLogind, HoldsNothingAndSaysNothing)
{
    BusWithoutLogind bus;
    const auto address = GetParam().address(bus);
    ASSERT_TRUE(address.isNotEmpty()) << "no message bus of the test's own";
    const SystemBusAt systemBus(address);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto began = juce::Time::getMillisecondCounter();
    {
        const SleepBlock block("Quillex", "Firmware update in progress");
        EXPECT_FALSE(block.isHeld());
    }
    const auto took = juce::Time::getMillisecondCounter() - began;
    const auto out = testing::internal::GetCapturedStdout();
    const auto err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out + err, "");
    EXPECT_LT(took, static_cast<juce::uint32>(SleepBlock::inhibitTimeoutMs)) << "waited for an answer";
}

INSTANTIATE_TEST_SUITE_P(Buses, SleepBlockWithoutLogind,
                         testing::Values(NoLogindCase{"NoSystemBus",
                                                      [](BusWithoutLogind&) -> juce::String
                                                      { return "unix:path=/nonexistent/system_bus_socket"; }},
                                         NoLogindCase{"BusWithoutLogind",
                                                      [](BusWithoutLogind& bus) { return bus.address; }}),
                         [](const testing::TestParamInfo<NoLogindCase>& info)
                         { return std::string(info.param.name); });

#endif
