#include "controller/Controller.h"
#include "midi/SysExProtocol.h"
#include "support/MessageLoop.h"
#include "support/UpdateRun.h"
#include "timing/Pause.h"

#include <gtest/gtest.h>

using controller::Controller;
using testing_support::MessageLoop;
using testing_support::UpdateRun;

namespace
{

constexpr double testSpeedUp = 25.0;
// A bound for the wait only: a look takes a listing and one probe of the pedal.
constexpr int lookBoundMs = 10000;

/** What the window shows, as the view was told it last. */
struct Shown
{
    juce::String device; // empty: "Not found"
    bool deviceShown = false;
    bool buttonEnabled = false;
    juce::String status;
};

Shown shown(const UpdateRun& run)
{
    Shown now;
    for (const auto& delivery : run.log.to("view"))
        switch (delivery.type())
        {
        case message::Code::deviceFound:
            now.device = delivery.as<message::DeviceFound>().deviceName;
            now.deviceShown = true;
            break;
        case message::Code::deviceNotFound:
            now.device.clear();
            now.deviceShown = true;
            break;
        case message::Code::updateButtonEnable:
        case message::Code::updateButtonDisable:
            now.buttonEnabled = delivery.type() == message::Code::updateButtonEnable;
            break;
        case message::Code::textMessage:
            now.status = delivery.as<message::TextMessage>().text;
            break;
        default:
            break;
        }
    return now;
}

bool showsPedalInBootMode(const UpdateRun& run)
{
    const auto now = shown(run);
    return now.device == "KV48 boot" && now.buttonEnabled && now.status.isEmpty();
}

bool showsNoPedal(const UpdateRun& run)
{
    const auto now = shown(run);
    return now.deviceShown && now.device.isEmpty() && !now.buttonEnabled &&
           now.status == Controller::noPedalText;
}

} // namespace

// The user starts the updater, then connects the pedal, pulls it and connects it again:
// the window follows each time without a restart, nothing starts without the click, and
// the update then goes through.
TEST(PluggedInLater, IsFoundWheneverItIsPluggedInAndUpdated)
{
    const timing::Pause::ScopedSpeedUp speedUp(testSpeedUp);
    pedal::HeadlessUpdater::Options options;
    options.automatic = false;
    UpdateRun run(options);
    run.updater.pedal().unplug();
    run.updater.start();

    ASSERT_TRUE(MessageLoop::runUntil([&] { return showsNoPedal(run); }, lookBoundMs)) << run.log.summary();

    run.updater.pedal().plugIn();
    ASSERT_TRUE(MessageLoop::runUntil([&] { return showsPedalInBootMode(run); }, lookBoundMs))
        << run.log.summary();

    run.updater.pedal().unplug();
    ASSERT_TRUE(MessageLoop::runUntil([&] { return showsNoPedal(run); }, lookBoundMs)) << run.log.summary();

    run.updater.pedal().powerCycle();
    run.updater.pedal().plugIn();
    ASSERT_TRUE(MessageLoop::runUntil([&] { return showsPedalInBootMode(run); }, lookBoundMs))
        << run.log.summary();
    MessageLoop::settle();
    EXPECT_TRUE(run.updater.pedal().receivedWithCommand({midi::protocol::erase}).empty())
        << "nothing is sent before the click";

    run.updater.controller().post(new message::UpdateRequest());
    ASSERT_TRUE(MessageLoop::runUntil([&] { return run.decided(); }, 120000)) << run.log.summary();
    EXPECT_TRUE(run.succeeded()) << run.log.summary();
    EXPECT_EQ(run.updater.controller().getResult(), 0);
}

// A script's automatic run that finds no pedal at the start ends at once, as it always
// did, however the ports change afterwards.
TEST(PluggedInLater, AnAutomaticRunWithoutPedalStillEndsAtOnce)
{
    const timing::Pause::ScopedSpeedUp speedUp(testSpeedUp);
    pedal::HeadlessUpdater::Options options;
    options.automatic = true;
    UpdateRun run(options);
    run.updater.pedal().unplug();
    run.updater.start();

    ASSERT_TRUE(MessageLoop::runUntil([&] { return run.application.quitRequests > 0; }, lookBoundMs))
        << run.log.summary();
    EXPECT_EQ(run.updater.controller().getResult(), -1);
    EXPECT_TRUE(run.updater.pedal().receivedWithCommand({midi::protocol::erase}).empty());
}
