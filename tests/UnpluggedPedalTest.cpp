#include "controller/Controller.h"
#include "downloader/Downloader.h"
#include "support/MessageLoop.h"
#include "support/UpdateRun.h"
#include "timing/Pause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using downloader::Downloader;
using testing_support::MessageLoop;
using testing_support::UpdateRun;

namespace
{

// Up to the phase in question the update runs at 25 times the pedal's pace; from there on
// slow enough for a bound of the pedal's time to stand well clear of the machine's own
// delays, so that it tells a prompt failure from a slow one.
constexpr double approachSpeedUp = 25.0;
constexpr double phaseSpeedUp = 2.0;
// The Reconnect step is 31 pauses long, each of which a busy machine may lengthen.
constexpr double reconnectSpeedUp = 10.0;

// What the machine adds to a bound beyond the pedal's own time: threads woken late and the
// message loop's turns, which do not shrink with the pace.
constexpr double schedulingAllowanceMs = 250.0;

// Once the pedal is gone, the failure shows within this much of the pedal's time: the
// updater looks between every two steps, the longest step is an unanswered SVN request
// and the pause after it (1.2 s), and a look that misses the pedal is confirmed by a
// second one 0.1 s later; 0.2 s more is the pedal's time a sped-up look may overrun by.
constexpr int longestStepMs = 1200;
constexpr int goneNoticedWithinMs = longestStepMs + Downloader::absenceConfirmationMs + 200;

// The Reconnect step's schedule (31 s), with room: the restart is the one moment when
// vanishing ports are expected, and the updater waits for them to come back.
constexpr int neverBackFailsWithinMs = 45000;

// Where the progress stands once the last block has been sent (539 image messages).
constexpr double lastBlockProgress = 0.1 + 0.9 * 538.0 / 539.0;

struct UnplugCase
{
    const char* name;
    std::function<void(pedal::SimulatedPedal::Settings&)> unplugs;
    // From this step on the update runs at `speedUp`.
    Downloader::State phase;
    double speedUp;
    int boundMs; // of the pedal's time, from the vanishing to the verdict
    std::optional<double> progressBelow;
    bool shownAsGone; // the device line says the pedal is no longer found
};

void PrintTo(const UnplugCase& row, std::ostream* out)
{
    *out << row.name;
}

class PedalUnplugged : public testing::TestWithParam<std::tuple<bool, UnplugCase>>
{
};

} // namespace

// The pedal's ports vanish for good in each phase of an update. The failure shows soon
// after, whatever the phase: an automatic run ends with -1, a manual one shows the failure
// and stays open, and the bar never goes on to the end as if the update had gone through.
TEST_P(PedalUnplugged, FailsPromptlyInEveryPhase)
{
    const bool automatic = std::get<0>(GetParam());
    const auto& row = std::get<1>(GetParam());
    const timing::Pause::ScopedSpeedUp approach(approachSpeedUp);
    std::optional<timing::Pause::ScopedSpeedUp> phasePace;

    pedal::HeadlessUpdater::Options options;
    options.automatic = automatic;
    row.unplugs(options.rig.pedal);
    UpdateRun update(options);
    ASSERT_TRUE(update.begin());

    const auto decided = [&] { return update.decided(); };
    ASSERT_TRUE(MessageLoop::runUntil(
        [&] { return update.updater.downloader().getState() == row.phase || decided(); }, 60000));
    phasePace.emplace(row.speedUp);

    ASSERT_TRUE(MessageLoop::runUntil(decided, 120000)) << "no verdict";
    const auto decidedAtMs = juce::Time::getMillisecondCounterHiRes();
    MessageLoop::settle();

    // A vanished port swallows what is sent to it: the last message the pedal got is the
    // one at which it vanished.
    const auto received = update.updater.pedal().received();
    ASSERT_FALSE(received.empty());
    const auto vanishedAtMs = received.back().timeStampMs;
    const auto boundMs = timing::Pause::scaled(row.boundMs) + schedulingAllowanceMs;
    EXPECT_LE(decidedAtMs - vanishedAtMs, boundMs)
        << "from the vanishing to the verdict, at " << row.speedUp << " times the pedal's pace";

    EXPECT_TRUE(update.failed());
    EXPECT_FALSE(update.succeeded());
    EXPECT_EQ(update.updater.controller().getResult(), -1);
    EXPECT_EQ(update.application.quitRequests, automatic ? 1 : 0);

    const auto progress = update.progressValues();
    if (row.progressBelow)
    {
        EXPECT_LT(progress.empty() ? 0.0 : progress.back(), *row.progressBelow)
            << "progress reported past the vanishing";
    }
    if (row.shownAsGone)
    {
        const auto shown = update.log.to("view");
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [](const auto& delivery)
                                { return delivery.type() == message::Code::deviceNotFound; }))
            << update.log.summary();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Phases, PedalUnplugged,
    testing::Combine(
        testing::Bool(),
        testing::Values(
            UnplugCase{"Erasing", [](auto& pedal) { pedal.vanishesAfterPackage = 0; }, Downloader::SendErase,
                       phaseSpeedUp, goneNoticedWithinMs, lastBlockProgress, true},
            UnplugCase{"Sending", [](auto& pedal) { pedal.vanishesAfterPackage = 20; },
                       Downloader::SendPackage, phaseSpeedUp, goneNoticedWithinMs, lastBlockProgress, true},
            UnplugCase{"RestartingNeverBack", [](auto& pedal) { pedal.comesBack = false; },
                       Downloader::Reconnect, reconnectSpeedUp, neverBackFailsWithinMs, std::nullopt, false},
            UnplugCase{"ReadingSvn", [](auto& pedal) { pedal.vanishesAtSvnRequest = 1; },
                       Downloader::Reconnect, phaseSpeedUp, goneNoticedWithinMs, 1.0, true},
            // The controller asks again, the number being wrong, and the pedal goes then.
            UnplugCase{"ReadingSvnAgain",
                       [](auto& pedal)
                       {
                           pedal.wrongSvn = pedal::SimulatedPedal::WrongSvn::firstTime;
                           pedal.vanishesAtSvnRequest = 2;
                       },
                       Downloader::Reconnect, phaseSpeedUp, goneNoticedWithinMs, 1.0, true})),
    [](const auto& info)
    { return std::string(std::get<0>(info.param) ? "Automatic" : "Manual") + std::get<1>(info.param).name; });

namespace
{

class ListingMissesThePedal : public testing::TestWithParam<Downloader::State>
{
};

} // namespace

// One look at the system's ports can miss a pedal that is there (the framework's Windows
// listing does when a device's capability query fails for a moment). Such a look alone
// must not end the update: a pedal abandoned half written costs the user more than an
// unplugging noticed a moment later.
TEST_P(ListingMissesThePedal, OnceAndTheUpdateGoesOn)
{
    const timing::Pause::ScopedSpeedUp fast(approachSpeedUp);
    UpdateRun update(pedal::HeadlessUpdater::Options{});
    ASSERT_TRUE(update.begin());
    ASSERT_TRUE(MessageLoop::runUntil(
        [&] { return update.updater.downloader().getState() == GetParam() || update.decided(); }, 60000));
    update.updater.system().leaveOutOfListings(0, 1);

    ASSERT_TRUE(MessageLoop::runUntil([&] { return update.decided(); }, 120000)) << "no verdict";
    MessageLoop::settle();
    EXPECT_TRUE(update.succeeded()) << update.log.summary();
    EXPECT_EQ(update.imageMessagesAtPedal().size(), update.imageMessages().size());
}

INSTANTIATE_TEST_SUITE_P(Phases, ListingMissesThePedal,
                         testing::Values(Downloader::WaitErase, Downloader::SendPackage),
                         [](const auto& info) {
                             return std::string(info.param == Downloader::WaitErase ? "Erasing" : "Sending");
                         });
