// The updater panel on the real message loop: its layout, what a click reaches, what it
// shows after each message, what its clicks post, and a double click in a whole update.
#include "controller/Controller.h"
#include "lookandfeel/bv_LookAndFeel.h"
#include "messages/Messages.h"
#include "support/MessageLoop.h"
#include "support/PanelParts.h"
#include "support/Pixels.h"
#include "support/Recorder.h"
#include "support/UpdateRun.h"
#include "timing/Pause.h"
#include "view/Updater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using testing_support::argbAt;
using testing_support::DeliveryLog;
using testing_support::MessageLoop;
using testing_support::PanelParts;
using testing_support::Recorder;
using testing_support::snapshot;

namespace
{

constexpr int panelWidth = 650;
constexpr int panelHeight = 270;
const juce::String initialTitle = "This software updater will update your Firmware";

class PanelTest : public testing::Test
{
protected:
    PanelTest()
    {
        // Visible, as inside its window, so that it can be hit by the mouse.
        panel.setVisible(true);
        panel.setSize(panelWidth, panelHeight);
    }

    /** Posts to the panel and lets it handle the message. */
    void send(message::BaseMessage* message)
    {
        panel.post(message);
        MessageLoop::settle();
    }

    /** Clicks as the framework does for a mouse click, and lets the click be handled. */
    static void click(juce::Button& button)
    {
        button.triggerClick();
        MessageLoop::settle();
    }

    int updateRequests() const
    {
        int count = 0;
        for (const auto& delivery : log.all())
            count += delivery.type() == message::Code::updateRequest ? 1 : 0;
        return count;
    }

    /** The colour at the far right of the bar, where only a full bar is blue. */
    juce::String barEnd() { return argbAt(snapshot(parts.bar), 530, 2); }

    DeliveryLog log;
    Recorder<controller::ControllerIF> controller{log, "controller"};
    view::Updater panel{&controller};
    PanelParts parts{panel};
};

} // namespace

TEST_F(PanelTest, InstallsTheUpdatersLookAndFeelAndPaintsNothingItself)
{
    EXPECT_NE(dynamic_cast<bv_LookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    const auto image = snapshot(panel);
    EXPECT_EQ(argbAt(image, 552, 170), "ff16323f") << "the update button's body";
    EXPECT_EQ(argbAt(image, 552, 170 - 163), "ff16323f") << "the help button's body";
    EXPECT_EQ(argbAt(image, 15, 170), "ff000000") << "the empty progress bar";
    EXPECT_EQ(argbAt(image, 5, 140), "00000000") << "between the children";
}

// The status line is one row of the panel: a text wider than it would be squeezed, then
// cut off with an ellipsis, and the user would miss the end of what to do.
TEST_F(PanelTest, EveryStatusTextFitsTheStatusLine)
{
    using controller::Controller;
    auto& lookAndFeel = parts.status.getLookAndFeel();
    const auto font = lookAndFeel.getLabelFont(parts.status);
    const auto width = parts.status.getBorderSize().subtractedFrom(parts.status.getLocalBounds()).getWidth();
    for (const auto* text : {Controller::successText, Controller::failureText, Controller::erasingText,
                             Controller::writingText, Controller::inUseText, Controller::testImageText,
                             Controller::notInBootModeText, Controller::noPedalText})
    {
        const auto shown = "Status: " + juce::String(text);
        EXPECT_LE(font.getStringWidthFloat(shown), static_cast<float>(width)) << shown;
    }
}

namespace
{

struct Placement
{
    const char* name;
    std::function<juce::Component&(PanelParts&)> child;
    juce::Rectangle<int> bounds;
};

class PanelLayout : public PanelTest, public testing::WithParamInterface<Placement>
{
};

} // namespace

TEST_P(PanelLayout, PlacesEachChildFromThePanelsWidth)
{
    EXPECT_EQ(GetParam().child(parts).getBounds(), GetParam().bounds);
}

INSTANTIATE_TEST_SUITE_P(
    Width650, PanelLayout,
    testing::Values(
        Placement{"Title", [](PanelParts& p) -> juce::Component& { return p.title; }, {10, 15, 630, 50}},
        Placement{"Help", [](PanelParts& p) -> juce::Component& { return p.help; }, {546, 2, 94, 30}},
        Placement{"Device", [](PanelParts& p) -> juce::Component& { return p.device; }, {10, 65, 630, 30}},
        Placement{"Status", [](PanelParts& p) -> juce::Component& { return p.status; }, {10, 95, 630, 30}},
        Placement{"Update", [](PanelParts& p) -> juce::Component& { return p.update; }, {546, 165, 94, 30}},
        Placement{
            "ProgressBar", [](PanelParts& p) -> juce::Component& { return p.bar; }, {10, 165, 536, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, ProgressCaptionSitsDirectlyAboveTheBar)
{
    EXPECT_TRUE(parts.caption.isVisible());
    EXPECT_EQ(parts.caption.getParentComponent(), &panel);
    EXPECT_EQ(parts.caption.getBottom(), parts.bar.getY());
    EXPECT_EQ(parts.caption.getX(), parts.bar.getX());
    EXPECT_EQ(parts.caption.getWidth(), parts.bar.getWidth());
    EXPECT_GE(parts.caption.getY(), parts.status.getBottom());
}

namespace
{

struct HitCase
{
    const char* name;
    juce::Point<int> point;
    std::function<juce::Component&(PanelParts&)> reached;
};

class PanelHits : public PanelTest, public testing::WithParamInterface<HitCase>
{
};

} // namespace

TEST_P(PanelHits, AClickReachesTheChildInFront)
{
    EXPECT_EQ(panel.getComponentAt(GetParam().point), &GetParam().reached(parts));
}

INSTANTIATE_TEST_SUITE_P(
    Points, PanelHits,
    testing::Values(
        HitCase{"HelpCentre", {593, 17}, [](PanelParts& p) -> juce::Component& { return p.help; }},
        HitCase{"HelpLowerEdge", {593, 30}, [](PanelParts& p) -> juce::Component& { return p.help; }},
        HitCase{"UpdateCentre", {593, 180}, [](PanelParts& p) -> juce::Component& { return p.update; }},
        HitCase{"TitleBesideHelp", {500, 30}, [](PanelParts& p) -> juce::Component& { return p.title; }}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{

struct MessageCase
{
    const char* name;
    std::function<std::vector<message::BaseMessage*>()> messages;
    juce::String title;
    juce::String device;
    juce::String status;
    bool updateEnabled;
};

class PanelMessages : public PanelTest, public testing::WithParamInterface<MessageCase>
{
};

} // namespace

TEST_P(PanelMessages, ShowWhatTheControllerSays)
{
    for (auto* message : GetParam().messages())
        send(message);

    EXPECT_EQ(parts.title.getText(), GetParam().title);
    EXPECT_EQ(parts.device.getText(), GetParam().device);
    EXPECT_EQ(parts.status.getText(), GetParam().status);
    EXPECT_EQ(parts.update.isEnabled(), GetParam().updateEnabled);
    EXPECT_TRUE(parts.help.isEnabled());
    EXPECT_TRUE(log.all().empty()) << log.summary();
}

INSTANTIATE_TEST_SUITE_P(
    Table, PanelMessages,
    testing::Values(
        MessageCase{"Nothing", [] { return std::vector<message::BaseMessage*>{}; }, initialTitle,
                    "Device: ", "", true},
        MessageCase{"ProductInfo",
                    []
                    {
                        return std::vector<message::BaseMessage*>{
                            new message::ProductInfoResponse("KV48 firmware version 1.0.8")};
                    },
                    "KV48 firmware version 1.0.8", "Device: ", "", true},
        MessageCase{
            "StatusText",
            [] { return std::vector<message::BaseMessage*>{new message::TextMessage("Erasing old FW")}; },
            initialTitle, "Device: ", "Status: Erasing old FW", true},
        MessageCase{"EmptyStatusText",
                    [] {
                        return std::vector<message::BaseMessage*>{new message::TextMessage("x"),
                                                                  new message::TextMessage({})};
                    },
                    initialTitle, "Device: ", "Status: ", true},
        MessageCase{"ButtonOff",
                    [] { return std::vector<message::BaseMessage*>{new message::UpdateButtonDisable()}; },
                    initialTitle, "Device: ", "", false},
        MessageCase{"ButtonOffThenOn",
                    []
                    {
                        return std::vector<message::BaseMessage*>{new message::UpdateButtonDisable(),
                                                                  new message::UpdateButtonEnable()};
                    },
                    initialTitle, "Device: ", "", true},
        MessageCase{"NotFoundKeepsTheStatus",
                    []
                    {
                        return std::vector<message::BaseMessage*>{new message::TextMessage("Erasing old FW"),
                                                                  new message::DeviceNotFound()};
                    },
                    initialTitle, "Device: Not found", "Status: Erasing old FW", true},
        MessageCase{"BootDevice",
                    [] { return std::vector<message::BaseMessage*>{new message::DeviceFound("KV48 boot")}; },
                    initialTitle, "Device: KV48 boot", "", true},
        MessageCase{"BootDeviceInCapitals",
                    [] { return std::vector<message::BaseMessage*>{new message::DeviceFound("KV48 BOOT")}; },
                    initialTitle, "Device: KV48 BOOT", "", true},
        MessageCase{"DeviceNotInBootMode",
                    []
                    { return std::vector<message::BaseMessage*>{new message::DeviceFound("KV48 MIDI 1")}; },
                    initialTitle, "Device: KV48 MIDI 1", "Status: Device is not in boot mode", true},
        MessageCase{
            "HelpAnswerIsNotThePanels",
            [] { return std::vector<message::BaseMessage*>{new message::HelpResponse("\nHow to update")}; },
            initialTitle, "Device: ", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, ProgressFillsTheBarAndAnUpdateClickEmptiesIt)
{
    send(new message::ProgressUpdate(1.0));
    // The bar takes up a new value on its own timer.
    EXPECT_TRUE(MessageLoop::runUntil([&] { return barEnd() == "ff2a657b"; }, 5000)) << barEnd();

    click(parts.update);
    EXPECT_TRUE(MessageLoop::runUntil([&] { return barEnd() == "ff000000"; }, 5000)) << barEnd();
}

TEST_F(PanelTest, UpdateClickTurnsTheButtonOffAndPostsOneRequest)
{
    // A double click: the second click is queued before the first has been handled.
    parts.update.triggerClick();
    parts.update.triggerClick();
    MessageLoop::settle();

    EXPECT_EQ(log.summary(), "controller:3");
    EXPECT_FALSE(parts.update.isEnabled());
}

TEST_F(PanelTest, ClickOnTheDisabledUpdateButtonPostsNothing)
{
    send(new message::UpdateButtonDisable());
    click(parts.update);
    EXPECT_EQ(updateRequests(), 0);
}

TEST_F(PanelTest, HelpClickPostsAHelpRequestEveryTime)
{
    click(parts.help);
    click(parts.help);
    EXPECT_EQ(log.summary(), "controller:0 controller:0");
    EXPECT_TRUE(parts.help.isEnabled());
}

namespace
{

/**
    The main window's part in a whole update: passes every view message on to the panel.
    Its double click on the update button is as quick as a user's can matter: the second
    click comes as soon as the controller has taken up the first one (the first view
    message after it), while the image is being collected and before the controller turns
    the button off.
*/
class DoubleClickingWindow final : public message::Listener
{
public:
    DoubleClickingWindow(view::Updater& panelToFeed, juce::Button& updateButton)
        : panel(panelToFeed), button(updateButton)
    {
    }

    void doubleClick()
    {
        secondClickDue = true;
        button.triggerClick();
    }

    void handle(message::BaseMessage& message) override
    {
        panel.post(&message);
        if (std::exchange(secondClickDue, false))
            button.triggerClick();
    }

private:
    view::Updater& panel;
    juce::Button& button;
    bool secondClickDue = false;
};

} // namespace

// A second collection of the image into the same queue would write a corrupted image
// into the pedal.
TEST(UpdateButtonDoubleClick, WritesTheImageToThePedalOnce)
{
    const timing::Pause::ScopedSpeedUp fast{25.0};
    pedal::HeadlessUpdater::Options options;
    options.automatic = false;
    testing_support::UpdateRun update(options);
    view::Updater panel(&update.updater.controller());
    panel.setSize(panelWidth, panelHeight);
    PanelParts parts(panel);
    DoubleClickingWindow window(panel, parts.update);
    update.view->forwardTo = &window;

    update.updater.start();
    ASSERT_TRUE(MessageLoop::runUntil(
        [&] { return parts.device.getText().containsIgnoreCase("boot") && parts.update.isEnabled(); },
        30000));

    window.doubleClick();

    ASSERT_TRUE(MessageLoop::runUntil([&] { return update.decided(); }, 120000));
    const auto atPedal = update.imageMessagesAtPedal();
    const auto image = update.imageMessages();
    EXPECT_EQ(atPedal.size(), image.size()) << "image messages that reached the pedal";
    const auto firstWrong = std::mismatch(atPedal.begin(), atPedal.end(), image.begin(), image.end()).first;
    EXPECT_TRUE(firstWrong == atPedal.end()) << "message " << firstWrong - atPedal.begin() << " differs";
    EXPECT_TRUE(update.succeeded());
}
