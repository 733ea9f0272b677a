#include "controller/Controller.h"
#include "downloader/Downloader.h"
#include "midi/SysExProtocol.h"
#include "model/EmbeddedImage.h"
#include "support/MessageLoop.h"
#include "support/UpdateRun.h"
#include "timing/Pause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

using pedal::SimulatedPedal;
using testing_support::MessageLoop;
using testing_support::UpdateRun;

namespace
{

// Whole updates run at this multiple of the pedal's pace: about 3 s instead of 80 s.
constexpr double testSpeedUp = 25.0;

const juce::String erasing = controller::Controller::erasingText;
const juce::String writing = controller::Controller::writingText;

enum class Mode
{
    automatic,
    manual,
};

pedal::HeadlessUpdater::Options optionsFor(Mode mode,
                                           const std::function<void(pedal::PedalRig::Options&)>& faults = {})
{
    pedal::HeadlessUpdater::Options options;
    options.automatic = mode == Mode::automatic;
    if (faults)
        faults(options.rig);
    return options;
}

std::string modeName(const testing::TestParamInfo<Mode>& info)
{
    return info.param == Mode::automatic ? "Automatic" : "Manual";
}

class WholeUpdate : public testing::TestWithParam<Mode>
{
protected:
    const timing::Pause::ScopedSpeedUp fast{testSpeedUp};
};

} // namespace

TEST_P(WholeUpdate, WritesEveryPackageInOrderAndSucceeds)
{
    UpdateRun update(optionsFor(GetParam()));
    ASSERT_TRUE(update.run());

    EXPECT_TRUE(update.succeeded());
    EXPECT_EQ(update.updater.controller().getResult(), 0);
    EXPECT_EQ(update.imageMessagesAtPedal(), update.imageMessages())
        << "539 packages, byte for byte, in order";
    EXPECT_EQ(update.updater.pedal().installedSvnNumber(), 268578817);

    // Status 2 on every pass of the erase wait, then status 3, then the verdict.
    // The panel's click clears the status line first.
    juce::StringArray expectedTexts;
    if (GetParam() == Mode::manual)
        expectedTexts.add("");
    for (int pass = 0; pass < 41; ++pass)
        expectedTexts.add(erasing);
    expectedTexts.add(writing);
    expectedTexts.add(controller::Controller::successText);
    EXPECT_EQ(update.statusTexts(), expectedTexts);

    const auto progress = update.progressValues();
    ASSERT_EQ(progress.size(), 40u + 538u + 1u);
    EXPECT_NEAR(progress[39], 0.1, 1e-9) << "the erase wait ends at 0.1, before the first data package";
    EXPECT_NEAR(progress[40], 0.1 + 0.9 / 539.0, 1e-9);
    EXPECT_NEAR(progress[40 + 537], 0.1 + 0.9 * 538.0 / 539.0, 1e-9);
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    EXPECT_EQ(update.application.quitRequests, GetParam() == Mode::automatic ? 1 : 0);
}

TEST_P(WholeUpdate, SendsDataPackagesAtTheModesPace)
{
    UpdateRun update(optionsFor(GetParam()));
    ASSERT_TRUE(update.run());

    const auto pace =
        timing::Pause::scaled(GetParam() == Mode::automatic ? downloader::Downloader::automaticPaceMs
                                                            : downloader::Downloader::manualPaceMs);
    const auto times = update.imageMessageTimesMs();
    ASSERT_EQ(times.size(), 539u);
    EXPECT_GE(times[1] - times[0], timing::Pause::scaled(downloader::Downloader::erasePassMs) * 40);
    for (std::size_t i = 2; i < times.size(); ++i)
        ASSERT_GE(times[i] - times[i - 1], pace) << "between packages " << i - 1 << " and " << i;
}

namespace
{

struct FaultCase
{
    const char* name;
    std::function<void(pedal::PedalRig::Options&)> faults;
    bool succeeds;
    int svnRequests; // -1: not checked
};

class WholeUpdateWithFault : public testing::TestWithParam<std::tuple<Mode, FaultCase>>
{
protected:
    const timing::Pause::ScopedSpeedUp fast{testSpeedUp};
};

} // namespace

TEST_P(WholeUpdateWithFault, EndsInTheRightVerdict)
{
    const auto& [mode, fault] = GetParam();
    UpdateRun update(optionsFor(mode, fault.faults));
    ASSERT_TRUE(update.run());

    EXPECT_EQ(update.succeeded(), fault.succeeds);
    EXPECT_EQ(update.failed(), !fault.succeeds);
    EXPECT_EQ(update.updater.controller().getResult(), fault.succeeds ? 0 : -1);
    if (fault.svnRequests >= 0)
    {
        EXPECT_EQ(update.svnRequestsAtPedal(), fault.svnRequests);
    }
    EXPECT_EQ(update.application.quitRequests, mode == Mode::automatic ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WholeUpdateWithFault,
    testing::Combine(
        testing::Values(Mode::automatic, Mode::manual),
        testing::Values(
            FaultCase{"NeverComesBack", [](auto& rig) { rig.pedal.comesBack = false; }, false, 0},
            FaultCase{"NoSvnReply", [](auto& rig) { rig.pedal.answersSvnRequests = false; }, false, 5},
            // The transfer's reading, then the five second readings it left over.
            FaultCase{"WrongSvnEveryTime",
                      [](auto& rig) { rig.pedal.wrongSvn = SimulatedPedal::WrongSvn::always; }, false, 6},
            FaultCase{"DroppedPackage", [](auto& rig) { rig.pedal.dropsPackage = 200; }, false, 6},
            FaultCase{"PortsVanishMidway", [](auto& rig) { rig.pedal.vanishesAfterPackage = 300; }, false, 0},
            // Back at once, so that every one of the 30 attempts reaches the pedal; with a
            // delayed return a slow scheduler could let the first attempt miss it.
            FaultCase{"ComesBackAtThe30thAttempt",
                      [](auto& rig)
                      {
                          rig.pedal.answersProbeFromAttempt = 30;
                          rig.pedal.restartMs = 0;
                      },
                      true, 1},
            FaultCase{"WrongSvnOnceThenRight",
                      [](auto& rig) { rig.pedal.wrongSvn = SimulatedPedal::WrongSvn::firstTime; }, true, 2},
            FaultCase{"ForeignTrafficThroughout", [](auto& rig) { rig.pedal.sendsForeignTraffic = true; },
                      true, 1},
            FaultCase{"SilentTwinPortPair", [](auto& rig) { rig.silentTwin = true; }, true, 1})),
    [](const auto& info) {
        return modeName({std::get<0>(info.param), info.index}) + std::get<1>(info.param).name;
    });

TEST_P(WholeUpdate, FailedReconnectionReportsProgressPastTheEnd)
{
    UpdateRun update(optionsFor(GetParam(), [](auto& rig) { rig.pedal.comesBack = false; }));
    ASSERT_TRUE(update.run());

    const auto progress = update.progressValues();
    ASSERT_FALSE(progress.empty());
    EXPECT_NEAR(progress.back(), 0.1 + 0.9 * 538.0 / 539.0 + 0.05, 1e-9);
    EXPECT_GT(progress.back(), 1.0);
    EXPECT_EQ(update.statusTexts()[update.statusTexts().size() - 1], controller::Controller::failureText);
}

TEST_P(WholeUpdate, WrongNumberOnceAsksThePedalOnceMore)
{
    UpdateRun update(
        optionsFor(GetParam(), [](auto& rig) { rig.pedal.wrongSvn = SimulatedPedal::WrongSvn::firstTime; }));
    ASSERT_TRUE(update.run());

    int secondReadings = 0;
    for (const auto& delivery : update.log.all())
        secondReadings += delivery.type() == message::Code::svnNumberRequest ? 1 : 0;
    EXPECT_EQ(secondReadings, 0) << "the view never sees the controller's request";
    EXPECT_EQ(update.svnRequestsAtPedal(), 2);
    EXPECT_TRUE(update.succeeded());
}

// With two other devices and a silent twin of the pedal on the system, re-opening the
// pedal probes four port pairs and outlasts the transfer thread's pause. The thread must
// wait for it: once the pedal is asked for its number, nothing on the host may be opened
// or closed any more, and no request may go to another device.
TEST_P(WholeUpdate, LinkStaysPutOnceThePedalIsAskedForItsNumber)
{
    UpdateRun update(optionsFor(GetParam(),
                                [](auto& rig)
                                {
                                    rig.silentTwin = true;
                                    rig.otherDevices = 2;
                                }));
    ASSERT_TRUE(update.run());
    EXPECT_TRUE(update.succeeded());

    auto askedAtMs = std::numeric_limits<double>::max();
    for (const auto& received : update.updater.silentDevices().received())
        if (received.bytes.size() > 6 && received.bytes[6] == midi::protocol::svnNumberRequest)
            askedAtMs = std::min(askedAtMs, received.timeStampMs);
    EXPECT_EQ(askedAtMs, std::numeric_limits<double>::max()) << "an SVN request went to a silent device";
    for (const auto& received :
         update.updater.pedal().receivedWithCommand({midi::protocol::svnNumberRequest}))
        askedAtMs = std::min(askedAtMs, received.timeStampMs);

    ASSERT_LT(askedAtMs, std::numeric_limits<double>::max());
    for (const auto& event : update.updater.system().timedHostEvents())
        EXPECT_LT(event.timeMs, askedAtMs) << event.what << " after the first SVN request";
}

namespace
{

// What the window was told over a run: every device it showed, in order, whether the
// update button was ever enabled, and whether a pedal was ever reported gone.
struct Shown
{
    juce::StringArray devices;
    bool buttonEnabled = false;
    bool notFound = false;
};

Shown shownBy(const UpdateRun& update)
{
    Shown shown;
    for (const auto& delivery : update.log.all())
    {
        shown.buttonEnabled = shown.buttonEnabled || delivery.type() == message::Code::updateButtonEnable;
        shown.notFound = shown.notFound || delivery.type() == message::Code::deviceNotFound;
        if (delivery.type() == message::Code::deviceFound)
            shown.devices.add(delivery.as<message::DeviceFound>().deviceName);
    }
    return shown;
}

} // namespace

// Where a port has one user at a time (Windows), a program holding the pedal's ports
// keeps the updater out: the user sees the pedal and what to do, an automatic run ends
// as a failure, and nothing reaches the pedal.
TEST_P(WholeUpdate, PedalHeldByAnotherProgramIsShownWithWhatToDo)
{
    UpdateRun update(optionsFor(GetParam(), [](auto& rig) { rig.pedalInUseElsewhere = true; }));
    update.updater.start();
    const juce::String inUse = controller::Controller::inUseText;
    ASSERT_TRUE(MessageLoop::runUntil([&] { return update.statusTexts().contains(inUse); }));
    MessageLoop::settle();

    const auto shown = shownBy(update);
    EXPECT_FALSE(shown.notFound);
    EXPECT_EQ(shown.devices, juce::StringArray{"KV48 boot"});
    EXPECT_EQ(update.statusTexts(), juce::StringArray{inUse});
    EXPECT_FALSE(shown.buttonEnabled);
    EXPECT_TRUE(update.updater.pedal().received().empty());
    const bool automatic = GetParam() == Mode::automatic;
    EXPECT_EQ(update.application.quitRequests, automatic ? 1 : 0);
    EXPECT_EQ(update.updater.controller().getResult(), automatic ? -1 : 0);
}

// The stand-in image this build carries would leave a real pedal with no firmware: a
// pedal that answers as the real one does is shown with the reason it is not updated,
// an automatic run fails at once, and nothing but the probe reaches the pedal, not even
// when an update is asked for past the disabled button.
TEST_P(WholeUpdate, RealPedalGetsNothingFromATestImageBuild)
{
    if (!model::embedded::isTestImage)
        GTEST_SKIP() << "this build carries another image, which goes to any pedal";

    UpdateRun update(
        optionsFor(GetParam(), [](auto& rig) { rig.pedal.answersAs = SimulatedPedal::AnswersAs::real; }));
    update.updater.start();
    const juce::String refused = controller::Controller::testImageText;
    ASSERT_TRUE(MessageLoop::runUntil([&] { return update.statusTexts().contains(refused); }));
    const bool automatic = GetParam() == Mode::automatic;
    if (!automatic)
        update.updater.controller().post(new message::UpdateRequest());
    MessageLoop::settle();

    auto shown = shownBy(update);
    shown.devices.removeDuplicates(false);
    EXPECT_EQ(shown.devices, juce::StringArray{"KV48 boot"});
    EXPECT_EQ(update.statusTexts()[update.statusTexts().size() - 1], refused) << update.log.summary();
    EXPECT_FALSE(shown.buttonEnabled);
    for (const auto& received : update.updater.pedal().received())
        EXPECT_EQ(received.bytes[midi::protocol::commandOffset + 1], midi::protocol::probe)
            << "only probes reach the pedal";
    EXPECT_TRUE(update.imageMessagesAtPedal().empty());
    EXPECT_EQ(update.application.quitRequests, automatic ? 1 : 0);
    EXPECT_EQ(update.updater.controller().getResult(), -1)
        << "an automatic run, or the update asked for, failed";
    EXPECT_FALSE(update.updater.controller().isUpdateUnderWay());
}

// Where a port has one user at a time (Windows), a program with the pedal's firmware port
// enabled takes it the moment the pedal is back from its restart. The image is in, but its
// number cannot be read back: the update has failed, and the user sees the pedal under its
// new name and what keeps the updater out, not a bare failure.
TEST_P(WholeUpdate, PedalTakenByAnotherProgramAfterItsRestartIsShownWithWhatToDo)
{
    UpdateRun update(optionsFor(GetParam()));
    ASSERT_TRUE(update.begin());
    // Ports open already stay the updater's: the other program gets them only as they
    // come back after the restart.
    ASSERT_TRUE(MessageLoop::runUntil([&] { return update.updater.pedal().flashedCount() >= 1; }));
    update.updater.system().setInUseElsewhere(0, pedal::VirtualMidi::Held::both);
    ASSERT_TRUE(MessageLoop::runUntil([&] { return update.decided(); }, 60000)) << "no verdict";
    MessageLoop::settle();

    EXPECT_EQ(update.updater.pedal().flashed(), update.imageMessages()) << "the image is in";
    EXPECT_EQ(update.updater.pedal().restarts(), 1);
    const auto texts = update.statusTexts();
    EXPECT_EQ(texts[texts.size() - 1], juce::String(controller::Controller::inUseText))
        << update.log.summary();
    EXPECT_EQ(shownBy(update).devices.strings.getLast(), juce::String("KV48"));
    EXPECT_EQ(update.updater.controller().getResult(), -1);
    EXPECT_EQ(update.application.quitRequests, GetParam() == Mode::automatic ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, WholeUpdate, testing::Values(Mode::automatic, Mode::manual), modeName);

namespace
{

pedal::HeadlessUpdater::Options
acknowledged(const std::function<void(pedal::PedalRig::Options&)>& faults = {})
{
    auto options = optionsFor(Mode::automatic, faults);
    options.acknowledgements = true;
    options.rig.pedal.acknowledges = true;
    return options;
}

} // namespace

TEST(AcknowledgedUpdate, SendsEachPackageOnTheLastOnesAcknowledgement)
{
    const timing::Pause::ScopedSpeedUp fast{testSpeedUp};
    UpdateRun update(acknowledged());
    ASSERT_TRUE(update.run());

    EXPECT_TRUE(update.succeeded());
    EXPECT_EQ(update.imageMessagesAtPedal(), update.imageMessages());
    // The pedal reports the end of erasing after 3 s, six passes of 500 ms: writing starts
    // on that report, not after the forty passes that end an unacknowledged erase wait.
    const auto passes = update.statusTexts().indexOf(writing);
    EXPECT_GT(passes, 1);
    EXPECT_LT(passes, 40);
}

TEST(AcknowledgedUpdate, MissingAcknowledgementFailsAndLeavesTheThreadIdle)
{
    const timing::Pause::ScopedSpeedUp fast{testSpeedUp};
    UpdateRun update(acknowledged([](auto& rig) { rig.pedal.dropsPackage = 10; }));
    ASSERT_TRUE(update.run());

    EXPECT_TRUE(update.failed());
    EXPECT_EQ(update.imageMessagesAtPedal().size(), 11u)
        << "nothing is sent after the missing acknowledgement";
    EXPECT_EQ(update.updater.downloader().getState(), downloader::Downloader::Idle);
    EXPECT_TRUE(update.updater.downloader().isThreadRunning());
}

TEST(AcknowledgedUpdate, NoEraseDoneFailsAfterFortyPasses)
{
    const timing::Pause::ScopedSpeedUp fast{testSpeedUp};
    UpdateRun update(acknowledged([](auto& rig) { rig.pedal.eraseMs = 60000; }));
    ASSERT_TRUE(update.run());

    EXPECT_TRUE(update.failed());
    EXPECT_EQ(update.statusTexts().size(), 41 + 1);
    EXPECT_EQ(update.imageMessagesAtPedal().size(), 1u);
}

// The one way a second reading fails to start: the transfer thread has not ended within
// the downloader's wait for it. Here the request reaches the downloader while the thread
// is in the middle of the transfer, at the pedal's real pace, so that it still runs when
// the wait runs out. The downloader reports a failed update, and automatic mode ends with
// -1 like any other failure.
TEST(SecondReadingRefused, EndsAutomaticModeWithAFailure)
{
    std::optional<timing::Pause::ScopedSpeedUp> pace(std::in_place, testSpeedUp);
    UpdateRun update(optionsFor(Mode::automatic));
    update.updater.start();
    auto& downloader = update.updater.downloader();
    ASSERT_TRUE(MessageLoop::runUntil(
        [&] {
            return downloader.getState() == downloader::Downloader::SendPackage &&
                   downloader.isThreadRunning();
        },
        60000));
    pace.reset();

    downloader.post(new message::SVNNumberRequest());
    ASSERT_TRUE(
        MessageLoop::runUntil([&] { return update.failed(); }, downloader::Downloader::stopTimeoutMs + 5000))
        << "no verdict";
    MessageLoop::settle();

    EXPECT_FALSE(update.succeeded());
    EXPECT_EQ(update.updater.controller().getResult(), -1);
    EXPECT_EQ(update.application.quitRequests, 1) << "automatic mode closes on its verdict";
}

namespace
{

struct StopCase
{
    const char* name;
    downloader::Downloader::State state;
    bool acknowledgements;
    std::function<void(pedal::PedalRig::Options&)> faults;
};

class StoppingTheTransfer : public testing::TestWithParam<StopCase>
{
};

} // namespace

// Closing the program destroys the downloader. Whatever step the transfer is in, its
// thread must stop at once: here every pause is made a thousand times longer as soon as
// the step is reached, so a wait that ignored the exit request would outlast the
// destructor's time-out.
TEST_P(StoppingTheTransfer, DestroyingTheDownloaderStopsItsThreadPromptly)
{
    auto options = optionsFor(Mode::automatic, GetParam().faults);
    options.acknowledgements = GetParam().acknowledgements;
    options.rig.pedal.acknowledges = GetParam().acknowledgements;

    std::optional<timing::Pause::ScopedSpeedUp> pace(std::in_place, testSpeedUp);
    UpdateRun update(options);
    update.updater.start();
    auto& downloader = update.updater.downloader();
    ASSERT_TRUE(MessageLoop::runUntil(
        [&] { return downloader.getState() == GetParam().state && downloader.isThreadRunning(); }, 60000));

    pace.reset();
    const timing::Pause::ScopedSpeedUp slow(0.001);
    // The pause under way when the pace changed is at most 60 ms long (the acknowledgement
    // wait at this speed); once it has run out, the thread is in a long one. Should the
    // thread not get there in time, destroying it is fast anyway: no false failure.
    juce::Thread::sleep(100);

    const auto started = juce::Time::getMillisecondCounter();
    update.updater.destroyDownloader();
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 1000u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, StoppingTheTransfer,
    testing::Values(StopCase{"WaitErase", downloader::Downloader::WaitErase, false, {}},
                    StopCase{"SendPackage", downloader::Downloader::SendPackage, false, {}},
                    StopCase{"Reconnect", downloader::Downloader::Reconnect, false,
                             [](auto& rig) { rig.pedal.comesBack = false; }},
                    StopCase{"CheckSvn", downloader::Downloader::CheckSvn, false,
                             [](auto& rig) { rig.pedal.answersSvnRequests = false; }},
                    // Acknowledgements arrive at once; a lost one keeps the thread waiting.
                    StopCase{"WaitAck", downloader::Downloader::WaitAck, true,
                             [](auto& rig) { rig.pedal.dropsPackage = 5; }},
                    StopCase{"SendFinish", downloader::Downloader::SendFinish, true, {}},
                    StopCase{"Idle", downloader::Downloader::Idle, true,
                             [](auto& rig) { rig.pedal.dropsPackage = 5; }}),
    [](const auto& info) { return std::string(info.param.name); });
