#include "app/Application.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct ModeCase
{
    const char* name;
    std::vector<const char*> arguments;
    bool automatic;
};

class ApplicationMode : public testing::TestWithParam<ModeCase>
{
};

} // namespace

TEST_P(ApplicationMode, OnlyTheWholeSwitchInAnyCaseSelectsAutomaticMode)
{
    juce::StringArray arguments;
    for (const auto* argument : GetParam().arguments)
        arguments.add(argument);
    EXPECT_EQ(Application::isAutoUpdate(arguments), GetParam().automatic);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ApplicationMode,
    testing::Values(ModeCase{"Exact", {"--autoupdate"}, true}, ModeCase{"Capitals", {"--AUTOUPDATE"}, true},
                    ModeCase{"MixedCase", {"--AutoUpdate"}, true}, ModeCase{"NoArguments", {}, false},
                    ModeCase{"EmptyArgument", {""}, false},
                    ModeCase{"TrailingEmptyArgument", {"--autoupdate", ""}, false},
                    ModeCase{"LeadingEmptyArgument", {"", "--autoupdate"}, false},
                    ModeCase{"SecondArgument", {"--autoupdate", "x"}, false},
                    ModeCase{"TrailingBlank", {"--autoupdate "}, false},
                    ModeCase{"LeadingBlank", {" --autoupdate"}, false},
                    ModeCase{"SingleDash", {"-autoupdate"}, false},
                    ModeCase{"Quoted", {"\"--autoupdate\""}, false}, ModeCase{"Other", {"--help"}, false}),
    [](const auto& info) { return std::string(info.param.name); });
