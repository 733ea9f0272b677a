#include "downloader/Downloader.h"
#include "midi/SysExProtocol.h"
#include "support/MessageLoop.h"
#include "support/Recorder.h"
#include "timing/Pause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>

using testing_support::DeliveryLog;
using testing_support::MessageLoop;
using testing_support::Recorder;

namespace
{

constexpr double testSpeedUp = 25.0;
constexpr std::uint16_t pedalId = 0x003c;

/**
    A link whose openDevice takes a set time and always finds the pedal, and whose pedal
    answers every SVN request at once. It records every call and notes any use of the
    link that begins while an openDevice is still running.
*/
class SlowOpeningLink final : public midi::MidiIf
{
public:
    explicit SlowOpeningLink(int openMsToUse) : openMs(openMsToUse) {}

    bool openDevice(std::uint16_t) override
    {
        note("open", true);
        timing::Pause::sleep(openMs);
        const std::lock_guard<std::mutex> guard(lock);
        opening = false;
        return true;
    }
    void closeDevice() override { note("close"); }
    void getDeviceName(juce::String& name) override { name = "KV48 boot"; }
    void getDevicesInUse(juce::StringArray& names) override { names.clear(); }
    // Its pedal never comes or goes.
    void watchPorts(std::function<void()>) override {}

    bool sendAndReceive(const juce::Array<std::uint8_t>&, juce::Array<std::uint8_t>& reply, int) override
    {
        note("query");
        if (holdQueries)
        {
            // The pedal keeps the caller waiting until the test lets go.
            queryHeld.signal();
            queriesReleased.wait();
        }
        // Header, reply command, and 1234 packed in 7-bit groups.
        reply = {0x00, 0x5c, 0x47, 0x00, 0x3c, 0x04, 0x40, 0x52, 0x04, 0x00, 0x00};
        return true;
    }
    bool sendSysEx(const juce::Array<std::uint8_t>&) override
    {
        note("send");
        return true;
    }
    bool pollEraseDone() override { return false; }
    bool waitPackageAck(int) override { return false; }
    bool isDevicePresent() override
    {
        if (pedalListed)
            return true;
        lookMissed.signal();
        return false;
    }
    bool isSimulatedPedal() override { return simulated; }
    std::uint8_t getDeviceId() override { return midi::protocol::deviceIdOf(pedalId); }
    std::uint8_t getModelId() override { return midi::protocol::modelIdOf(pedalId); }

    int calls(const char* what) const
    {
        const std::lock_guard<std::mutex> guard(lock);
        return static_cast<int>(std::count(log.begin(), log.end(), what));
    }
    juce::StringArray usesDuringOpen() const
    {
        const std::lock_guard<std::mutex> guard(lock);
        return overlapping;
    }

    /** What the pedal's probe answer said it is; a real pedal's by default. */
    std::atomic<bool> simulated{false};
    /** When cleared, every look for the pedal's ports misses them, and says so. */
    std::atomic<bool> pedalListed{true};
    juce::WaitableEvent lookMissed;

    /** When set before the transfer, every SVN query waits in the link until released. */
    std::atomic<bool> holdQueries{false};
    juce::WaitableEvent queryHeld;
    juce::WaitableEvent queriesReleased{true};

private:
    void note(const char* what, bool startsOpening = false)
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (opening)
            overlapping.add(what);
        opening = opening || startsOpening;
        log.push_back(what);
    }

    const int openMs;
    mutable std::mutex lock;
    bool opening = false;
    std::vector<juce::String> log;
    juce::StringArray overlapping;
};

/** Hands over a two-package image, which starts the transfer thread. */
void handOverTwoPackages(downloader::Downloader& downloader)
{
    downloader.post(new message::NextPackageResponse(0, 2, {0xf0, 0x00, 0x5c, 0x47, 0x00, 0x3c, 0x51, 0xf7}));
    downloader.post(new message::NextPackageResponse(1, 2, {0xf0, 0x00, 0x5c, 0x47, 0x00, 0x3c, 0x52, 0xf7}));
    downloader.post(new message::NextPackageResponse(2, 2, {}));
}

/** Asks for an update and hands over a two-package image, which starts the transfer. */
void startTransferOfTwoPackages(downloader::Downloader& downloader)
{
    downloader.post(new message::UpdateRequest());
    handOverTwoPackages(downloader);
}

int svnReports(const DeliveryLog& log)
{
    return static_cast<int>(std::count_if(log.all().begin(), log.all().end(),
                                          [](const auto& delivery)
                                          { return delivery.type() == message::Code::svnUpdate; }));
}

class ReopeningThePedal : public testing::TestWithParam<int>
{
protected:
    const timing::Pause::ScopedSpeedUp fast{testSpeedUp};
};

} // namespace

// After the last package the transfer thread has the message thread open the pedal
// again. With many port pairs to probe, opening outlasts the thread's pause: the thread
// must wait for it rather than judge the attempt, try again, and send its SVN request
// while the ports are being replaced.
TEST_P(ReopeningThePedal, ThreadWaitsForTheOpenToFinishBeforeUsingTheLink)
{
    SlowOpeningLink link(GetParam());
    DeliveryLog log;
    Recorder<controller::ControllerIF> controller(log, "controller");
    downloader::Downloader downloader(&controller, &link, true, false, false, true);

    startTransferOfTwoPackages(downloader);

    const auto reported = [&]
    {
        for (const auto& delivery : log.all())
            if (delivery.type() == message::Code::svnUpdate ||
                (delivery.type() == message::Code::updateStatus &&
                 delivery.as<message::UpdateStatus>().status == message::UpdateStatus::failed))
                return true;
        return false;
    };
    ASSERT_TRUE(MessageLoop::runUntil(reported, 30000));
    ASSERT_TRUE(MessageLoop::runUntil([&] { return !downloader.isThreadRunning(); }));

    EXPECT_EQ(link.usesDuringOpen(), juce::StringArray()) << "the link was used while it was being opened";
    EXPECT_EQ(link.calls("open"), 1) << "no second attempt once the first has found the pedal";
    EXPECT_EQ(link.calls("query"), 1) << "the first SVN query is answered";
    const auto svn = log.to("controller").back();
    ASSERT_EQ(svn.type(), message::Code::svnUpdate);
    EXPECT_EQ(svn.as<message::SVNUpdate>().svnNumber, "1234");
}

// Opening times in the pedal's real milliseconds, against the thread's 1000 ms pause.
INSTANTIATE_TEST_SUITE_P(OpeningTimes, ReopeningThePedal, testing::Values(300, 1200, 2500),
                         [](const auto& info) { return "Takes" + std::to_string(info.param) + "ms"; });

namespace
{

/** A transfer that has reached its end: the pedal has answered the first reading, and the
    pace is the pedal's real one again, where a second reading's first pause lasts 1000 ms. */
class SecondReading : public testing::Test
{
protected:
    void SetUp() override
    {
        const timing::Pause::ScopedSpeedUp fast(testSpeedUp);
        startTransferOfTwoPackages(*downloader);
        ASSERT_TRUE(MessageLoop::runUntil([&] { return svnReports(log) == 1; }, 30000));
        ASSERT_TRUE(MessageLoop::runUntil([&] { return !downloader->isThreadRunning(); }));
    }

    SlowOpeningLink link{0};
    DeliveryLog log;
    Recorder<controller::ControllerIF> controller{log, "controller"};
    std::unique_ptr<downloader::Downloader> downloader =
        std::make_unique<downloader::Downloader>(&controller, &link, true, false, false, true);
};

} // namespace

// When the pedal reports another number than the image's, the controller asks for a
// second reading, which waits a second and then for the pedal's answer. The program
// must meanwhile stay able to take a close request: the waiting is the thread's, never
// the message thread's.
TEST_F(SecondReading, LeavesTheMessageThreadFree)
{
    Recorder<view::ViewInterface> closeButton(log, "close button", nullptr);
    downloader->post(new message::SVNNumberRequest());
    closeButton.post(new message::CloseRequest());
    const auto asked = juce::Time::getMillisecondCounter();
    ASSERT_TRUE(MessageLoop::runUntil([&] { return !log.to("close button").empty(); }));
    EXPECT_LT(juce::Time::getMillisecondCounter() - asked, 500u)
        << "the close request waited for the reading";

    ASSERT_TRUE(MessageLoop::runUntil([&] { return svnReports(log) == 2; }, 5000));
    EXPECT_EQ(link.calls("query"), 2);
}

// Closing the program in the middle of a second reading does not wait for it.
TEST_F(SecondReading, EndsPromptlyWithTheDownloader)
{
    downloader->post(new message::SVNNumberRequest());
    ASSERT_TRUE(MessageLoop::runUntil([&] { return downloader->isThreadRunning(); }));

    const auto started = juce::Time::getMillisecondCounter();
    downloader.reset();
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 500u);
    EXPECT_EQ(link.calls("query"), 1) << "the second reading never asked the pedal";
}

// A look that misses the pedal's ports is checked by a second one a moment later. Closing
// the program in between ends the thread at once, and the pedal is not taken for gone on
// the strength of the one look.
TEST(MissedLook, EndsPromptlyWithTheDownloader)
{
    // Slowed down ten times, so that the pause between the two looks outlasts the bound.
    const timing::Pause::ScopedSpeedUp slow(0.1);
    SlowOpeningLink link{0};
    link.pedalListed = false;
    DeliveryLog log;
    Recorder<controller::ControllerIF> controller{log, "controller"};
    auto downloader = std::make_unique<downloader::Downloader>(&controller, &link, true, false, false, true);
    startTransferOfTwoPackages(*downloader);
    ASSERT_TRUE(MessageLoop::runUntil([&] { return link.lookMissed.wait(0); }));

    const auto started = juce::Time::getMillisecondCounter();
    downloader.reset();
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 500u);
    MessageLoop::settle();
    for (const auto& delivery : log.all())
        EXPECT_NE(delivery.type(), message::Code::deviceNotFound) << log.summary();
}

namespace
{

/** A transfer whose reading of the pedal's number is held in the link until released. */
class HeldReading : public testing::Test
{
protected:
    void SetUp() override { link.holdQueries = true; }

    SlowOpeningLink link{0};
    DeliveryLog log;
    Recorder<controller::ControllerIF> controller{log, "controller"};
    downloader::Downloader downloader{&controller, &link, true, false, false, true};
    // Destroyed before the downloader: a thread held in the link is let go first.
    struct Release
    {
        SlowOpeningLink& link;
        ~Release() { link.queriesReleased.signal(); }
    } release{link};
};

bool failureReported(const DeliveryLog& log)
{
    for (const auto& delivery : log.all())
        if (delivery.type() == message::Code::updateStatus &&
            delivery.as<message::UpdateStatus>().status == message::UpdateStatus::failed)
            return true;
    return false;
}

} // namespace

// A second reading asked for while the transfer thread is still held in the pedal's
// reading, past the wait for the thread's end, is a failed update: never silence, which
// would leave automatic mode without a verdict.
TEST_F(HeldReading, SecondReadingThatCannotStartIsAFailedUpdate)
{
    const timing::Pause::ScopedSpeedUp fast(testSpeedUp);
    startTransferOfTwoPackages(downloader);
    ASSERT_TRUE(MessageLoop::runUntil([&] { return link.queryHeld.wait(0); }, 30000));

    downloader.post(new message::SVNNumberRequest());
    ASSERT_TRUE(MessageLoop::runUntil([&] { return failureReported(log); },
                                      downloader::Downloader::stopTimeoutMs + 5000))
        << log.summary();
    EXPECT_TRUE(downloader.isThreadRunning()) << "the thread was still held when the failure was posted";
    EXPECT_EQ(link.calls("query"), 1) << "no second reading was started";

    // Let go, the thread posts the reading it was held in, and ends.
    link.queriesReleased.signal();
    ASSERT_TRUE(MessageLoop::runUntil([&] { return !downloader.isThreadRunning(); }));
    MessageLoop::settle();
    EXPECT_EQ(svnReports(log), 1);
}

namespace
{

struct GuardCase
{
    const char* name;
    bool onlySimulatedPedals; // the image is a test image
    bool simulatedWhenAsked;  // the pedal the link holds when the update is asked for
    bool simulatedAtTheErase; // and when the erase would go out
    bool imageSent;
};

class ImageGuard : public testing::TestWithParam<GuardCase>
{
protected:
    const timing::Pause::ScopedSpeedUp fast{testSpeedUp};
};

/** The names of the pedals the downloader refused, in order. */
juce::StringArray refusals(const DeliveryLog& log)
{
    juce::StringArray names;
    for (const auto& delivery : log.all())
        if (delivery.type() == message::Code::deviceRefused)
            names.add(delivery.as<message::DeviceRefused>().text);
    return names;
}

} // namespace

// A test image goes only to a simulated pedal; any other image to any pedal. The guard
// holds where the image leaves: a pedal replaced after the request is refused at the
// erase, and a request refused outright fetches no package, yet its packages, were they
// handed over, would not go out either.
TEST_P(ImageGuard, SendsTheImageOnlyWhereItMayGo)
{
    SlowOpeningLink link(0);
    DeliveryLog log;
    Recorder<controller::ControllerIF> controller(log, "controller");
    downloader::Downloader downloader(&controller, &link, true, false, false, true);
    if (GetParam().onlySimulatedPedals)
        downloader.sendOnlyToSimulatedPedals();

    link.simulated = GetParam().simulatedWhenAsked;
    downloader.post(new message::UpdateRequest());
    MessageLoop::settle();
    const bool packagesFetched = !log.all().empty() && log[0].type() == message::Code::nextPackageRequest;
    EXPECT_EQ(packagesFetched, GetParam().simulatedWhenAsked || !GetParam().onlySimulatedPedals)
        << log.summary();

    link.simulated = GetParam().simulatedAtTheErase;
    handOverTwoPackages(downloader);
    if (GetParam().imageSent)
    {
        ASSERT_TRUE(MessageLoop::runUntil([&] { return link.calls("send") == 2; }, 30000)) << log.summary();
        EXPECT_TRUE(refusals(log).isEmpty());
    }
    else
    {
        // Refused, the downloader has nothing more to do: its thread, if it started, idles.
        ASSERT_TRUE(MessageLoop::runUntil(
            [&]
            { return !refusals(log).isEmpty() && downloader.getState() == downloader::Downloader::Idle; }))
            << log.summary();
        MessageLoop::settle();
        EXPECT_EQ(link.calls("send"), 0);
        EXPECT_EQ(refusals(log)[0], "KV48 boot");
    }
}

INSTANTIATE_TEST_SUITE_P(Pedals, ImageGuard,
                         testing::Values(GuardCase{"AnotherImageGoesToARealPedal", false, false, false, true},
                                         GuardCase{"TestImageGoesToASimulatedPedal", true, true, true, true},
                                         GuardCase{"TestImageRefusesARealPedal", true, false, false, false},
                                         GuardCase{"TestImageRefusesAPedalReplacedBeforeTheErase", true, true,
                                                   false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both openings of the pedal hold the message thread, the search and the one after the
// pedal's restart: what is pending on the screen is asked for just before each, so that
// it shows while the thread is held, and only then.
TEST(HoldingTheMessageThread, AsksForThePendingPaintJustBeforeEachOpening)
{
    struct Opening
    {
        const char* name;
        std::function<message::BaseMessage*()> make;
    };
    for (const auto& [name, make] :
         {Opening{"search", [] { return new message::MidiIdResponse(pedalId); }},
          Opening{"reopening", [] { return new message::OpenMidiDevice(pedalId); }}})
    {
        SlowOpeningLink link(0);
        DeliveryLog log;
        Recorder<controller::ControllerIF> controller(log, "controller");
        downloader::Downloader downloader(&controller, &link, true, false, false, true);
        std::vector<int> opensWhenAsked;
        downloader.beforeHoldingTheMessageThread([&] { opensWhenAsked.push_back(link.calls("open")); });

        downloader.post(make());
        ASSERT_TRUE(MessageLoop::runUntil([&] { return link.calls("open") == 1; })) << name;
        MessageLoop::settle();
        EXPECT_EQ(opensWhenAsked, std::vector<int>{0}) << name;
    }
}
