// The pedal's schedule against the clock, from the time stamps of what the pedal received:
// one whole automatic update at the real pace (about 80 s), and both modes on time sped
// up, their figures held to the pedal's own numbers from above and below.
#include "pedal/PaceFigures.h"
#include "support/UpdateRun.h"
#include "timing/Pause.h"

#include <gtest/gtest.h>

#include <iostream>

using testing_support::UpdateRun;

namespace
{

// The pedal's numbers, written out rather than taken from the code under test: the
// flash needs 40 erase passes of 500 ms before the first data package, and then one
// package per 100 ms in automatic mode, per 125 ms in manual mode.
constexpr double eraseWaitMs = 40 * 500;
constexpr double automaticPaceMs = 100;
constexpr double manualPaceMs = 125;

} // namespace

TEST(PedalPace, AutomaticUpdateKeepsTheErasePauseAndThePackagePace)
{
    UpdateRun update({});
    ASSERT_TRUE(update.run(150000));
    EXPECT_TRUE(update.succeeded());
    EXPECT_EQ(update.imageMessagesAtPedal(), update.imageMessages());

    const auto times = update.imageMessageTimesMs();
    ASSERT_EQ(times.size(), 539u);

    EXPECT_GE(times[1] - times[0], eraseWaitMs) << "erase message to first data package";

    double shortestGap = 1e9;
    for (std::size_t i = 2; i < times.size(); ++i)
        shortestGap = std::min(shortestGap, times[i] - times[i - 1]);
    EXPECT_GE(shortestGap, automaticPaceMs);
}

namespace
{

struct ModePace
{
    const char* name;
    bool automatic;
    double paceMs;
};

// Every figure above divides by this into whole milliseconds, so the sped-up schedule is
// the real one scaled exactly; an update takes 15 to 18 s.
constexpr double speedUp = 5.0;

// Bounds in real milliseconds. A wait only ever lasts longer than asked, never shorter:
// every gap is at least its pace, so a pace a tenth too fast (90 or 113 ms) fails, and
// the erase wait is at least the whole 20 s, so 39 passes (19.5 s) fail. Above, the
// shortest gap is held to 8 % over its pace (108 and 135 ms), which fails a pace a tenth
// too slow: 110 ms, or 137 ms, whose pauses at this speed-up come to 135 ms, and no gap
// is shorter than its pause. A loaded machine makes some gaps late, never all of them, so
// the shortest stays the sender's own pace plus what each pause costs the system, scaled
// back: 0.35 and 0.26 ms natively, up to 5.9 ms under Wine (where the median, 108.1 and
// 133.3 ms, drifts with the load). The erase wait is held to half as much again, which
// tells a pass of 500 ms from one of 1000 ms (40 s) and leaves a loaded machine 2 s of
// its own (scaled) to be late in; the number of passes is counted exactly by the whole-
// update tests.
constexpr double shortestAbovePace = 0.08;
constexpr double eraseLeastMs = eraseWaitMs;
constexpr double eraseMostMs = eraseWaitMs * 1.5;

class ScaledPace : public testing::TestWithParam<ModePace>
{
protected:
    const timing::Pause::ScopedSpeedUp fast{speedUp};
};

} // namespace

TEST_P(ScaledPace, ErasesAndSendsAtThePedalsPace)
{
    const auto mode = GetParam();
    pedal::HeadlessUpdater::Options options;
    options.automatic = mode.automatic;
    UpdateRun update(options);
    ASSERT_TRUE(update.run(60000));
    ASSERT_TRUE(update.succeeded());

    const auto figures = pedal::PaceFigures::of(update.imageMessageTimesMs());
    ASSERT_TRUE(figures.has_value());
    ASSERT_EQ(figures->gaps, 537);

    const auto eraseWait = figures->eraseWaitMs * speedUp;
    EXPECT_GE(eraseWait, eraseLeastMs);
    EXPECT_LE(eraseWait, eraseMostMs);
    const auto shortestGap = figures->shortestGapMs * speedUp;
    EXPECT_GE(shortestGap, mode.paceMs);
    EXPECT_LE(shortestGap, mode.paceMs * (1.0 + shortestAbovePace));
    const auto medianGap = figures->medianGapMs * speedUp;
    std::cout << mode.name << ": erase wait " << eraseWait << " ms, shortest gap " << shortestGap
              << " ms, median gap " << medianGap << " ms (real time)\n";
}

INSTANTIATE_TEST_SUITE_P(Modes, ScaledPace,
                         testing::Values(ModePace{"Automatic", true, automaticPaceMs},
                                         ModePace{"Manual", false, manualPaceMs}),
                         [](const auto& info) { return std::string(info.param.name); });
