// A whole automatic update at the pedal's real pace, about 80 s: the schedule that the
// scaled tests compress is checked here against the clock, from the time stamps of what
// the pedal received.
#include "downloader/Downloader.h"
#include "support/UpdateRun.h"

#include <gtest/gtest.h>

using testing_support::UpdateRun;

TEST(PedalPace, AutomaticUpdateKeepsTheErasePauseAndThePackagePace)
{
    UpdateRun update({});
    ASSERT_TRUE(update.run(150000));
    EXPECT_TRUE(update.succeeded());
    EXPECT_EQ(update.imageMessagesAtPedal(), update.imageMessages());

    const auto times = update.imageMessageTimesMs();
    ASSERT_EQ(times.size(), 539u);

    const auto eraseWaitMs = downloader::Downloader::erasePasses * downloader::Downloader::erasePassMs;
    EXPECT_GE(times[1] - times[0], eraseWaitMs) << "erase message to first data package";

    double shortestGap = 1e9;
    for (std::size_t i = 2; i < times.size(); ++i)
        shortestGap = std::min(shortestGap, times[i] - times[i - 1]);
    EXPECT_GE(shortestGap, downloader::Downloader::automaticPaceMs);
}
