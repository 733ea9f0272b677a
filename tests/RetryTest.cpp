#include "controller/Controller.h"
#include "midi/Midi.h"
#include "midi/SysExProtocol.h"
#include "model/EmbeddedImage.h"
#include "support/MessageLoop.h"
#include "support/UpdateRun.h"
#include "timing/Pause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using pedal::SimulatedPedal;
using testing_support::MessageLoop;
using testing_support::UpdateRun;
using Bytes = std::vector<std::uint8_t>;

namespace
{

// Whole updates run at this multiple of the pedal's pace: about 3 s instead of 80 s.
constexpr double testSpeedUp = 25.0;
// A run gives its verdict within seconds at that pace; the bound leaves room for slow builds.
constexpr int verdictBoundMs = 60000;
constexpr std::uint16_t pedalId = 0x003c;

std::vector<Bytes> imageMessages()
{
    return SimulatedPedal::splitIntoMessages(model::embedded::image,
                                             static_cast<int>(model::embedded::imageSize));
}

/** How the pedal's flash stands against `image`, in words that a failure can show. */
std::string flashAgainst(const std::vector<Bytes>& flash, const std::vector<Bytes>& image)
{
    if (flash == image)
        return "the whole image";
    const auto differ = std::mismatch(flash.begin(), flash.end(), image.begin(), image.end());
    return std::to_string(flash.size()) + " messages, the first " +
           std::to_string(differ.first - flash.begin()) + " of them the image's";
}

/** The pedal's boot loader driven message by message through the updater's own link. */
class BootLoader : public testing::Test
{
protected:
    static pedal::PedalRig::Options backAtOnce()
    {
        pedal::PedalRig::Options options;
        options.pedal.restartMs = 0;
        return options;
    }

    void send(std::size_t from, std::size_t to)
    {
        for (auto index = from; index < to; ++index)
            link.sendSysEx(
                juce::Array<std::uint8_t>(image[index].data(), static_cast<int>(image[index].size())));
    }

    /** What the pedal answers an SVN number request with; empty without an answer. */
    juce::String svnNumber()
    {
        juce::Array<std::uint8_t> reply;
        if (!link.sendAndReceive(midi::protocol::request(pedalId, midi::protocol::svnNumberRequest, false),
                                 reply, 20))
            return {};
        return midi::protocol::decodeSvnNumber(reply, true).value_or("");
    }

    const timing::Pause::ScopedSpeedUp fast{testSpeedUp};
    const std::vector<Bytes> image = imageMessages();
    const juce::String imageSvn = juce::String(SimulatedPedal::svnNumberCarriedBy(image[1]));
    pedal::PedalRig rig{backAtOnce()};
    midi::Midi link{false, rig.system().hostPorts()};
    SimulatedPedal& pedal = rig.pedal();
};

} // namespace

// Switched off in the middle of a transfer, the pedal keeps what it has written, but its
// boot loader starts afresh: the data that follow are not written until an erase starts
// the flash over, and a flash written in part never reports the image's number, even
// when it held the whole image before and the block that carries the number is in.
TEST_F(BootLoader, SwitchedOffKeepsTheFlashAndWaitsForANewErase)
{
    ASSERT_TRUE(link.openDevice(pedalId));
    send(0, image.size());
    ASSERT_EQ(pedal.restarts(), 1);
    pedal.powerCycle();
    EXPECT_EQ(pedal.portName(), "KV48 boot");
    ASSERT_TRUE(link.openDevice(pedalId)) << "its ports are new ones";
    EXPECT_EQ(svnNumber(), imageSvn) << "the whole image is in its flash";

    send(0, 101);
    pedal.powerCycle();
    EXPECT_EQ(pedal.portName(), "KV48 boot");
    EXPECT_TRUE(svnNumber().isEmpty()) << "what goes to the old ports is lost";
    ASSERT_TRUE(link.openDevice(pedalId));
    EXPECT_EQ(svnNumber(), juce::String(SimulatedPedal::noFirmwareSvnNumber));

    send(101, image.size());
    EXPECT_EQ(flashAgainst(pedal.flashed(), image), "101 messages, the first 101 of them the image's")
        << "data without an erase first are not written";
    EXPECT_EQ(pedal.restarts(), 1);

    send(0, image.size());
    EXPECT_EQ(flashAgainst(pedal.flashed(), image), "the whole image");
    EXPECT_EQ(pedal.restarts(), 2);
    EXPECT_EQ(pedal.installedSvnNumber(), SimulatedPedal::svnNumberCarriedBy(image[1]));
}

// The pedal has a supply of its own: a pulled cable takes its ports away, while the boot
// loader runs on where it was; plugged in again, the transfer can carry on.
TEST_F(BootLoader, UnpluggedRunsOnWhereItWas)
{
    ASSERT_TRUE(link.openDevice(pedalId));
    send(0, 101);
    pedal.unplug();
    EXPECT_EQ(pedal.portName(), "");
    EXPECT_FALSE(link.openDevice(pedalId));

    pedal.plugIn();
    EXPECT_EQ(pedal.portName(), "KV48 boot");
    ASSERT_TRUE(link.openDevice(pedalId));
    send(101, image.size());
    EXPECT_EQ(flashAgainst(pedal.flashed(), image), "the whole image");
    EXPECT_EQ(pedal.installedSvnNumber(), SimulatedPedal::svnNumberCarriedBy(image[1]));
    EXPECT_EQ(pedal.portName(), "KV48");
}

namespace
{

/** How the first run is cut short. */
enum class Cut
{
    cableReplugged, // the USB cable pulled and plugged in again at once
    cableOut,       // the cable pulled, and plugged in again only after the run's verdict
    closed,         // the window closed
    killed,         // the program killed: its objects gone, without a word to the pedal
    switchedOff,    // the pedal switched off and on again with the footswitch held
};

enum class Phase
{
    eraseWait,
    sending,
    restart, // the pedal restarting after the last block, its ports away
    svnRead, // the pedal asked for its number again after a wrong first reading
};

enum class Verdict
{
    failure,
    success,
    none, // killed before it could give one
};

struct RetryCase
{
    const char* name;
    Cut cut;
    Phase phase;
    Verdict first;
    const char* shownAfterwards; // the pedal's ports once it has settled
};

class SecondRun : public testing::TestWithParam<RetryCase>
{
protected:
    static pedal::PedalRig::Options slowToRestartAndFirstReadWrong()
    {
        // Long enough phases to cut into: a restart of 0.4 s at this pace, and a wrong first
        // reading, so that the pedal is asked again a moment later.
        pedal::PedalRig::Options options;
        options.pedal.restartMs = 10000;
        options.pedal.wrongSvn = SimulatedPedal::WrongSvn::firstTime;
        return options;
    }

    std::unique_ptr<UpdateRun> startRun()
    {
        pedal::HeadlessUpdater::Options options;
        options.existingRig = rig;
        auto run = std::make_unique<UpdateRun>(options);
        run->updater.start();
        return run;
    }

    bool reached(Phase phase) const
    {
        switch (phase)
        {
        case Phase::eraseWait:
            return pedal.flashedCount() == 1;
        case Phase::sending:
            return pedal.flashedCount() >= 200;
        case Phase::restart:
            return pedal.restarts() == 1 && pedal.portName().isEmpty();
        case Phase::svnRead:
            return pedal.svnRepliesSinceRestart() >= 1;
        }
        return false;
    }

    void cut(Cut how, std::unique_ptr<UpdateRun>& run)
    {
        switch (how)
        {
        case Cut::cableReplugged:
            pedal.unplug();
            pedal.plugIn();
            break;
        case Cut::cableOut:
            pedal.unplug();
            break;
        case Cut::closed:
            run->updater.controller().post(new message::CloseRequest());
            break;
        case Cut::killed:
            run.reset();
            break;
        case Cut::switchedOff:
            pedal.powerCycle();
            break;
        }
    }

    const timing::Pause::ScopedSpeedUp fast{testSpeedUp};
    const std::shared_ptr<pedal::PedalRig> rig =
        std::make_shared<pedal::PedalRig>(slowToRestartAndFirstReadWrong());
    SimulatedPedal& pedal = rig->pedal();
};

} // namespace

TEST_P(SecondRun, CompletesTheUpdate)
{
    const auto& row = GetParam();
    const auto image = imageMessages();

    auto first = startRun();
    ASSERT_TRUE(MessageLoop::runUntil([&] { return reached(row.phase); }, verdictBoundMs));
    cut(row.cut, first);

    if (row.first != Verdict::none)
    {
        // Automatic mode asks to quit on its verdict, and so does a close.
        ASSERT_TRUE(
            MessageLoop::runUntil([&] { return first->application.quitRequests > 0; }, verdictBoundMs))
            << "no verdict";
        MessageLoop::settle();
        const bool succeeded = row.first == Verdict::success;
        EXPECT_EQ(first->updater.controller().getResult(), succeeded ? 0 : -1);
        if (succeeded)
        {
            EXPECT_EQ(flashAgainst(pedal.flashed(), image), "the whole image")
                << "a success needs it in place";
        }
    }
    first.reset();
    if (row.cut == Cut::cableOut)
        pedal.plugIn();

    // The user waits for the pedal, and puts it into boot mode again where it has left it.
    ASSERT_TRUE(MessageLoop::runUntil([&] { return pedal.portName().isNotEmpty(); }, verdictBoundMs));
    EXPECT_EQ(pedal.portName(), row.shownAfterwards);
    if (pedal.portName() != "KV48 boot")
        pedal.powerCycle();

    auto second = startRun();
    ASSERT_TRUE(MessageLoop::runUntil([&] { return second->decided(); }, verdictBoundMs)) << "no verdict";
    MessageLoop::settle();
    EXPECT_TRUE(second->succeeded());
    EXPECT_EQ(second->updater.controller().getResult(), 0);
    EXPECT_EQ(flashAgainst(pedal.flashed(), image), "the whole image");
    EXPECT_EQ(pedal.installedSvnNumber(), SimulatedPedal::svnNumberCarriedBy(image[1]));
}

// The first run cannot notice a pedal switched off and on, or a cable plugged in again,
// until it reads the pedal's number: its later packages go to ports that are gone.
INSTANTIATE_TEST_SUITE_P(
    EveryCut, SecondRun,
    testing::Values(
        RetryCase{"CableRepluggedInTheEraseWait", Cut::cableReplugged, Phase::eraseWait, Verdict::failure,
                  "KV48 boot"},
        RetryCase{"CableRepluggedWhileSending", Cut::cableReplugged, Phase::sending, Verdict::failure,
                  "KV48 boot"},
        RetryCase{"CableOutWhileSending", Cut::cableOut, Phase::sending, Verdict::failure, "KV48 boot"},
        // Its ports being away anyway, the restart goes on as if nothing had happened.
        RetryCase{"CableRepluggedInTheRestart", Cut::cableReplugged, Phase::restart, Verdict::success,
                  "KV48"},
        RetryCase{"CableOutThroughTheRestart", Cut::cableOut, Phase::restart, Verdict::failure, "KV48"},
        RetryCase{"CableRepluggedInTheSvnReading", Cut::cableReplugged, Phase::svnRead, Verdict::failure,
                  "KV48"},
        RetryCase{"ClosedInTheEraseWait", Cut::closed, Phase::eraseWait, Verdict::failure, "KV48 boot"},
        RetryCase{"ClosedWhileSending", Cut::closed, Phase::sending, Verdict::failure, "KV48 boot"},
        RetryCase{"ClosedInTheRestart", Cut::closed, Phase::restart, Verdict::failure, "KV48"},
        RetryCase{"ClosedInTheSvnReading", Cut::closed, Phase::svnRead, Verdict::failure, "KV48"},
        RetryCase{"KilledInTheEraseWait", Cut::killed, Phase::eraseWait, Verdict::none, "KV48 boot"},
        RetryCase{"KilledWhileSending", Cut::killed, Phase::sending, Verdict::none, "KV48 boot"},
        RetryCase{"KilledInTheRestart", Cut::killed, Phase::restart, Verdict::none, "KV48"},
        RetryCase{"KilledInTheSvnReading", Cut::killed, Phase::svnRead, Verdict::none, "KV48"},
        RetryCase{"SwitchedOffInTheEraseWait", Cut::switchedOff, Phase::eraseWait, Verdict::failure,
                  "KV48 boot"},
        RetryCase{"SwitchedOffWhileSending", Cut::switchedOff, Phase::sending, Verdict::failure, "KV48 boot"},
        // Restarting with the whole image, the boot loader has it: the number read is right.
        RetryCase{"SwitchedOffInTheRestart", Cut::switchedOff, Phase::restart, Verdict::success, "KV48 boot"},
        RetryCase{"SwitchedOffInTheSvnReading", Cut::switchedOff, Phase::svnRead, Verdict::failure,
                  "KV48 boot"}),
    [](const auto& info) { return std::string(info.param.name); });
