#include "app/Application.h"

#include <gtest/gtest.h>

namespace
{

struct ModeCase
{
    const char* name;
    const char* parameters;
    bool automatic;
};

class ApplicationMode : public testing::TestWithParam<ModeCase>
{
};

} // namespace

TEST_P(ApplicationMode, OnlyTheWholeSwitchInAnyCaseSelectsAutomaticMode)
{
    EXPECT_EQ(Application::isAutoUpdate(GetParam().parameters), GetParam().automatic);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ApplicationMode,
    testing::Values(ModeCase{"Exact", "--autoupdate", true}, ModeCase{"Capitals", "--AUTOUPDATE", true},
                    ModeCase{"MixedCase", "--AutoUpdate", true}, ModeCase{"Empty", "", false},
                    ModeCase{"TrailingBlank", "--autoupdate ", false},
                    ModeCase{"LeadingBlank", " --autoupdate", false},
                    ModeCase{"SecondArgument", "--autoupdate --verbose", false},
                    ModeCase{"SingleDash", "-autoupdate", false},
                    ModeCase{"Quoted", "\"--autoupdate\"", false}, ModeCase{"Other", "--help", false}),
    [](const auto& info) { return std::string(info.param.name); });
