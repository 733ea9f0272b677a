#include "platform/RepaintFallback.h"

#include <gtest/gtest.h>

using platform::RepaintFallback;
using Pace = RepaintFallback::Pace;

namespace
{

constexpr RepaintFallback::DisplayId noDisplay = 0;
constexpr RepaintFallback::DisplayId left = 1;
constexpr RepaintFallback::DisplayId right = 2;
constexpr RepaintFallback::DisplayId addedLater = 3;
constexpr RepaintFallback::DisplayId remote = 4; // a display no output stands for

struct FallbackCase
{
    const char* name;
    std::vector<RepaintFallback::DisplayAnswer> answers;
    std::vector<RepaintFallback::DisplayId> windows; // the display each window is on
    std::vector<bool> windowsNeedingTimer;
    Pace pace;
};

class RepaintFallbackDecision : public testing::TestWithParam<FallbackCase>
{
};

} // namespace

TEST_P(RepaintFallbackDecision, JudgesEachWindowByItsDisplay)
{
    const RepaintFallback fallback(GetParam().answers);

    std::vector<bool> needing;
    for (const auto display : GetParam().windows)
        needing.push_back(fallback.windowNeedsTimer(display));
    EXPECT_EQ(needing, GetParam().windowsNeedingTimer);
    EXPECT_EQ(fallback.paceFor(GetParam().windows), GetParam().pace);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, RepaintFallbackDecision,
    testing::Values(
        FallbackCase{"AllWork", {{left, true}, {right, true}}, {left, right}, {false, false}, Pace::off},
        FallbackCase{"WindowsDisplayFails", {{left, false}, {right, true}}, {left}, {true}, Pace::repaint},
        FallbackCase{"AnotherDisplayFails", {{left, true}, {right, false}}, {left}, {false}, Pace::watch},
        // The answers after the displays changed: the main window stays where
        // all is well, a second window went onto the new display.
        FallbackCase{"DisplayAddedLaterFails",
                     {{left, true}, {addedLater, false}},
                     {left, addedLater},
                     {false, true},
                     Pace::repaint},
        FallbackCase{"NoDisplayAtAll", {}, {noDisplay}, {true}, Pace::repaint},
        FallbackCase{"WindowOnADisplayNoOutputStandsFor", {{left, true}}, {remote}, {true}, Pace::repaint},
        // Two outputs for one display: the framework waits on the first.
        FallbackCase{"DisplayListedTwice", {{left, false}, {left, true}}, {left}, {true}, Pace::repaint},
        FallbackCase{"NoWindowYet", {{left, true}}, {}, {}, Pace::watch}),
    [](const auto& info) { return std::string(info.param.name); });
