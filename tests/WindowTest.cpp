// The main window and the help window, on the desktop of a virtual X server without a
// window manager: there a window's bounds are its place on the screen.
#include "app/Assembly.h"
#include "lookandfeel/bv_LookAndFeel.h"
#include "messages/Messages.h"
#include "midi/MidiIf.h"
#include "platform/PendingWindowEvents.h"
#include "support/MessageLoop.h"
#include "support/PanelParts.h"
#include "support/Pixels.h"
#include "support/Recorder.h"
#include "view/HelpWindow.h"
#include "view/MainUI.h"
#include "view/TooltipsOnMovement.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::argb;
using testing_support::argbAt;
using testing_support::brightest;
using testing_support::DeliveryLog;
using testing_support::MessageLoop;
using testing_support::PanelParts;
using testing_support::Recorder;
using testing_support::screenshot;
using testing_support::snapshot;

namespace
{

const juce::String& block = testing_support::fullBlock;

juce::Rectangle<int> centredOnTheDisplay(int width, int height)
{
    return juce::Rectangle<int>(width, height)
        .withCentre(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre());
}

template <class Window> std::vector<Window*> windowsOnTheDesktop()
{
    std::vector<Window*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<Window*>(desktop.getComponent(i)))
            found.push_back(window);
    return found;
}

/** The tooltip window showing a tip now, if any. */
juce::TooltipWindow* tipShown()
{
    for (auto* tip : windowsOnTheDesktop<juce::TooltipWindow>())
        if (tip->isVisible())
            return tip;
    return nullptr;
}

/** Puts the pointer on the component, at its centre moved by the offset: the real one, where the tooltip
   window looks for it, and as the component's peer hears of it from a motion event. The peer is told directly
   because the server's own events for a window that is still being mapped can come late and tell of an older
   place; call it again and again while waiting. */
void hoverOver(juce::Component& component, juce::Point<int> offset = {})
{
    const auto over = component.getScreenBounds().getCentre() + offset;
    juce::Desktop::setMousePosition(over);
    auto* peer = component.getPeer();
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                           peer->globalToLocal(over.toFloat()), {}, juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
}

juce::TextEditor& editorOf(view::HelpWindow& window)
{
    return dynamic_cast<juce::TextEditor&>(*window.getContentComponent()->getChildComponent(0));
}

class MainWindowTest : public testing::Test
{
protected:
    /** Posts to the window and lets the window, and the panel after it, handle it. */
    void send(message::BaseMessage* message)
    {
        window.post(message);
        MessageLoop::settle();
    }

    DeliveryLog log;
    Recorder<controller::ControllerIF> controller{log, "controller"};
    view::MainUI window{&controller};
    PanelParts parts{*window.getContentComponent()};
};

} // namespace

TEST_F(MainWindowTest, ShowsThePanelCentredInANativeFrameWithACloseButtonOnly)
{
    EXPECT_TRUE(window.isOnDesktop());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.getName(), "Firmware Updater");
    EXPECT_TRUE(window.isUsingNativeTitleBar());
    EXPECT_EQ(window.getScreenBounds(), centredOnTheDisplay(650, 270));
    EXPECT_EQ(window.getContentComponent()->getBounds(), juce::Rectangle<int>(0, 0, 650, 270));

    const auto style = window.getDesktopWindowStyleFlags();
    EXPECT_NE(style & juce::ComponentPeer::windowHasCloseButton, 0);
    EXPECT_EQ(style & juce::ComponentPeer::windowHasMinimiseButton, 0);
    EXPECT_EQ(style & juce::ComponentPeer::windowHasMaximiseButton, 0);
    // Its size limits would apply to the native frame too, and shrink the panel by the
    // frame's size: the window does not offer resizing at all.
    EXPECT_EQ(style & juce::ComponentPeer::windowIsResizable, 0);

    EXPECT_NE(dynamic_cast<bv_LookAndFeel*>(&window.getLookAndFeel()), nullptr);
    const auto image = snapshot(window);
    EXPECT_EQ(argbAt(image, 5, 140), "ff0e222c") << "the window's background between the children";
    EXPECT_EQ(argbAt(image, 552, 170), "ff16323f") << "the update button";
}

namespace
{

/** How many pixels of the area differ between the two screenshots. */
int pixelsChanged(const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area)
{
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (before.getPixelAt(x, y) != after.getPixelAt(x, y))
                ++changed;
    return changed;
}

/** A link whose every look for the pedal runs `whileHeld`, on the message thread that it
    holds, and finds nothing. */
class HeldSearch final : public midi::MidiIf
{
public:
    explicit HeldSearch(std::function<void()> whileHeldToUse) : whileHeld(std::move(whileHeldToUse)) {}

    bool openDevice(std::uint16_t) override
    {
        whileHeld();
        return false;
    }
    void closeDevice() override {}
    void getDeviceName(juce::String& name) override { name.clear(); }
    void getDevicesInUse(juce::StringArray& names) override { names.clear(); }
    bool sendAndReceive(const juce::Array<std::uint8_t>&, juce::Array<std::uint8_t>&, int) override
    {
        return false;
    }
    bool sendSysEx(const juce::Array<std::uint8_t>&) override { return false; }
    bool pollEraseDone() override { return false; }
    bool waitPackageAck(int) override { return false; }
    bool isDevicePresent() override { return false; }
    bool isSimulatedPedal() override { return false; }
    void watchPorts(std::function<void()>) override {}
    std::uint8_t getDeviceId() override { return 0; }
    std::uint8_t getModelId() override { return 0; }

private:
    const std::function<void()> whileHeld;
};

} // namespace

// What the panel is told is on the screen before the message thread goes on: at start-up
// the product line comes just before the search for the pedal, which holds the thread for
// as long as the system takes to list its MIDI ports, and 300 ms for each port pair it
// tries. The window is the program's own, assembled as the program assembles it.
TEST_F(MainWindowTest, ShowsANewTextBeforeTheMessageThreadGoesOn)
{
    // The fixture's window would stand where the program's appears.
    window.setVisible(false);
    view::MainUI* shown = nullptr;
    const juce::Label* shownTitle = nullptr;
    juce::Image whileSearching;
    juce::String titleWhileSearching;
    app::Assembly components(
        {},
        [&](controller::ControllerIF* controllerOfTheProgram)
        {
            auto made = std::make_unique<view::MainUI>(controllerOfTheProgram);
            shown = made.get();
            return made;
        },
        [&]
        {
            return std::make_unique<HeldSearch>(
                [&]
                {
                    titleWhileSearching = shownTitle->getText();
                    whileSearching = screenshot("while_the_search_holds_the_thread.png");
                });
        });
    PanelParts shownParts(*shown->getContentComponent());
    shownTitle = &shownParts.title;
    const auto firstTitle = shownParts.title.getText();
    const auto title = shownParts.title.getScreenBounds();
    const auto background = juce::Colour(bv_LookAndFeel::Palette::background);
    juce::Image before;
    // Until the window is on the server's screen, its first text drawn.
    ASSERT_TRUE(MessageLoop::runUntil(
        [&]
        {
            before = screenshot("before_the_new_text.png");
            return before.isValid() &&
                   before.getPixelAt(title.getX() - 1, title.getCentreY()) == background &&
                   brightest(before.getClippedImage(title)) != background;
        },
        20000));

    components.start();
    ASSERT_TRUE(MessageLoop::runUntil([&] { return whileSearching.isValid(); }, 20000));
    ASSERT_NE(titleWhileSearching, firstTitle) << "the product line came after the search";
    EXPECT_GT(pixelsChanged(before, whileSearching, title), 500)
        << "the product line as the screen showed it";
}

namespace
{

class MainWindowSize : public MainWindowTest, public testing::WithParamInterface<juce::Rectangle<int>>
{
};

} // namespace

TEST_P(MainWindowSize, StaysAtItsOneSize)
{
    window.setBoundsConstrained(GetParam());
    EXPECT_EQ(window.getWidth(), 650);
    EXPECT_EQ(window.getHeight(), 270);
}

INSTANTIATE_TEST_SUITE_P(DraggedTo, MainWindowSize,
                         testing::Values(juce::Rectangle<int>(100, 100, 800, 400),
                                         juce::Rectangle<int>(100, 100, 300, 100),
                                         juce::Rectangle<int>(100, 100, 650, 300),
                                         juce::Rectangle<int>(100, 100, 700, 270)));

TEST_F(MainWindowTest, CloseCommandPostsOneCloseRequestAndNothingElse)
{
    ASSERT_NE(window.getPeer(), nullptr);
    window.getPeer()->handleUserClosingWindow();
    MessageLoop::settle();

    EXPECT_EQ(log.summary(), "controller:2");
    EXPECT_TRUE(window.isOnDesktop());
    EXPECT_TRUE(window.isVisible());
}

namespace
{

/** What a window manager sends when its close button is clicked, from a client of its own;
    once the tool has ended, the server has put the message on the window's connection. */
void askToCloseFromAnotherClient(juce::Component& window)
{
    const auto id = reinterpret_cast<juce::pointer_sized_uint>(window.getPeer()->getNativeHandle());
    juce::ChildProcess tool;
    ASSERT_TRUE(tool.start(juce::StringArray{CLOSE_WINDOW_TOOL, juce::String(id)}));
    ASSERT_TRUE(tool.waitForProcessToFinish(10000));
    ASSERT_EQ(tool.getExitCode(), 0u);
}

} // namespace

// The framework reads its connection when the socket has data; a request that waits for
// a reply (here the mouse position, which a tooltip window asks for all the time) takes
// the waiting close message off the socket into the X library's queue. Nothing else
// arrives on a quiet desktop, so only a look at that queue gets the message handled.
TEST_F(MainWindowTest, CloseMessageReadOffTheConnectionByARoundTripIsHandled)
{
    const platform::PendingWindowEvents pendingWindowEvents;
    MessageLoop::settle();

    askToCloseFromAnotherClient(window);
    juce::Desktop::getMousePosition();

    EXPECT_TRUE(MessageLoop::runUntil([&] { return log.summary() == "controller:2"; }, 2000))
        << log.summary();
}

TEST_F(MainWindowTest, ViewMessagesReachThePanelOneTurnLater)
{
    juce::String statusWhenTheWindowHadIt;
    struct Marker final : juce::MessageListener
    {
        std::function<void()> reached;
        void handleMessage(const juce::Message&) override { reached(); }
    } marker;
    bool markerReached = false;
    marker.reached = [&]
    {
        statusWhenTheWindowHadIt = parts.status.getText();
        markerReached = true;
    };

    window.post(new message::TextMessage("Erasing old FW"));
    marker.postMessage(new juce::Message());
    ASSERT_TRUE(MessageLoop::runUntil([&] { return markerReached; }));
    EXPECT_EQ(statusWhenTheWindowHadIt, "");

    MessageLoop::settle();
    EXPECT_EQ(parts.status.getText(), "Status: Erasing old FW");
}

TEST_F(MainWindowTest, EveryHelpAnswerOpensAFreshCentredHelpWindow)
{
    send(new message::HelpResponse("first"));
    auto shown = windowsOnTheDesktop<view::HelpWindow>();
    ASSERT_EQ(shown.size(), 1u);
    // The user moves and shrinks it.
    shown[0]->setBounds(20, 20, 300, 200);

    send(new message::HelpResponse("second"));
    shown = windowsOnTheDesktop<view::HelpWindow>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(editorOf(*shown[0]).getText(), "second");
    EXPECT_TRUE(shown[0]->isVisible());
    EXPECT_EQ(shown[0]->getScreenBounds(), centredOnTheDisplay(550, 400));
    EXPECT_TRUE(log.all().empty()) << log.summary();
}

TEST_F(MainWindowTest, ClosedHelpWindowIsOnlyHiddenUntilTheNextAnswer)
{
    send(new message::HelpResponse("help"));
    auto* first = windowsOnTheDesktop<view::HelpWindow>().at(0);
    first->closeButtonPressed();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(windowsOnTheDesktop<view::HelpWindow>().size(), 1u) << "hidden, not destroyed";

    send(new message::HelpResponse("help"));
    const auto shown = windowsOnTheDesktop<view::HelpWindow>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0]->isVisible());
    EXPECT_EQ(editorOf(*shown[0]).getText(), "help");
    EXPECT_TRUE(log.all().empty()) << log.summary();
}

TEST_F(MainWindowTest, ButtonsShowTheirTooltipsUnderTheMouse)
{
    ASSERT_TRUE(MessageLoop::runUntil(
        [&]
        {
            hoverOver(parts.update);
            return tipShown() != nullptr;
        },
        10000));
    EXPECT_EQ(juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(), &parts.update);
    EXPECT_EQ(tipShown()->getTipFor(parts.update), "click here to update the product");
    EXPECT_EQ(tipShown()->getTipFor(parts.help), "click here to get help");
}

// ---------------------------------------------------------------------------------------
// The keyboard, as the window's native peer hands it keys

namespace
{

/** A key as the window's peer receives it from the system, to the focused component. */
void press(juce::Component& window, const juce::KeyPress& key)
{
    window.getPeer()->handleKeyPress(key);
    MessageLoop::settle();
}

const juce::KeyPress tab{juce::KeyPress::tabKey};
const juce::KeyPress shiftTab{juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0};
const juce::KeyPress space{juce::KeyPress::spaceKey};
const juce::KeyPress returnKey{juce::KeyPress::returnKey};

// The focus ring's left run, 3 pixels in from a button's left edge, at half its height.
constexpr juce::uint32 focusRing = bv_LookAndFeel::Palette::midGrey;
constexpr juce::uint32 buttonBody = bv_LookAndFeel::Palette::deepBlue;

juce::uint32 ringPixel(juce::Component& panel, juce::Button& button)
{
    return snapshot(panel).getPixelAt(button.getX() + 3, button.getY() + 15).getARGB();
}

const char* focusedButton(PanelParts& parts)
{
    return parts.update.hasKeyboardFocus(false) ? "update"
           : parts.help.hasKeyboardFocus(false) ? "help"
                                                : "none";
}

} // namespace

TEST_F(MainWindowTest, FocusStartsOnAButtonAndTabMovesItRoundTheEnabledOnes)
{
    auto& panel = *window.getContentComponent();
    EXPECT_STREQ(focusedButton(parts), "update") << "on opening";
    EXPECT_EQ(ringPixel(panel, parts.update), focusRing);
    EXPECT_EQ(ringPixel(panel, parts.help), buttonBody);

    // Disabled at start, until a pedal in boot mode is found: the focus goes on.
    send(new message::UpdateButtonDisable());
    EXPECT_STREQ(focusedButton(parts), "help");
    EXPECT_EQ(ringPixel(panel, parts.help), focusRing);
    EXPECT_EQ(ringPixel(panel, parts.update), buttonBody);
    press(window, tab);
    EXPECT_STREQ(focusedButton(parts), "help") << "a disabled button is not reached";
    press(window, shiftTab);
    EXPECT_STREQ(focusedButton(parts), "help") << "a disabled button is not reached";

    send(new message::UpdateButtonEnable());
    const char* afterEach[][2] = {
        {"Shift+Tab", "update"}, {"Tab", "help"}, {"Tab", "update"}, {"Shift+Tab", "help"}};
    for (const auto& [key, focused] : afterEach)
    {
        press(window, juce::String(key) == "Tab" ? tab : shiftTab);
        EXPECT_STREQ(focusedButton(parts), focused) << "after " << key;
    }
    EXPECT_EQ(ringPixel(panel, parts.help), focusRing);
    EXPECT_EQ(ringPixel(panel, parts.update), buttonBody);
}

TEST_F(MainWindowTest, SpaceAndReturnPressTheFocusedButtonTheUpdateOnlyWhileEnabled)
{
    const auto requests = [&](int type)
    {
        int count = 0;
        for (const auto& delivery : log.all())
            count += delivery.type() == type ? 1 : 0;
        return count;
    };

    for (const auto& key : {space, returnKey})
    {
        send(new message::UpdateButtonEnable());
        parts.update.grabKeyboardFocus();
        press(window, key);
        press(window, key);
        // The first press turned the button off and put the focus on Help, which the second pressed.
        EXPECT_FALSE(parts.update.isEnabled());
        EXPECT_STREQ(focusedButton(parts), "help");
    }
    EXPECT_EQ(requests(message::Code::updateRequest), 2) << log.summary();
    EXPECT_EQ(requests(message::Code::helpRequest), 2) << log.summary();
}

TEST_F(MainWindowTest, ControlsHaveAccessibleTitlesAndTheLinesTheirTexts)
{
    send(new message::DeviceFound("KV48 MIDI 1"));
    const auto titleOf = [](juce::Component& control)
    {
        auto* handler = control.getAccessibilityHandler();
        return handler == nullptr ? juce::String("(no handler)") : handler->getTitle();
    };
    EXPECT_EQ(titleOf(parts.update), "Update the firmware");
    EXPECT_EQ(titleOf(parts.help), "Help");
    EXPECT_EQ(titleOf(parts.bar), "Update progress");
    EXPECT_EQ(titleOf(parts.device), "Device: KV48 MIDI 1");
    EXPECT_EQ(titleOf(parts.status), "Status: Device is not in boot mode");
}

// ---------------------------------------------------------------------------------------
// Tooltips that watch the mouse only after it has moved

namespace
{

class TooltipsOnMovementTest : public testing::Test
{
protected:
    TooltipsOnMovementTest()
    {
        // Away from where the control appears: no movement over it yet.
        juce::Desktop::setMousePosition({0, 0});
        control.setBounds(centredOnTheDisplay(200, 60));
        control.addToDesktop(0);
        control.setVisible(true);
        // The framework shows tips only while one of the program's windows is active.
        control.toFront(true);
        MessageLoop::runUntil([] { return juce::Process::isForegroundProcess(); });
    }

    juce::TextButton control{"control", "the control's tip"};
    view::TooltipsOnMovement tooltips{control};
};

} // namespace

// A tooltip window polls the mouse for as long as it exists, and so wakes an idle program.
TEST_F(TooltipsOnMovementTest, WatchTheMouseFromAMovementUntilTheTipHasBeenShown)
{
    EXPECT_FALSE(tooltips.isWatching()) << "the mouse has not moved over the window yet";

    ASSERT_TRUE(MessageLoop::runUntil(
        [&]
        {
            hoverOver(control);
            return tipShown() != nullptr;
        },
        10000));
    EXPECT_TRUE(tooltips.isWatching());
    EXPECT_EQ(tipShown()->getTipFor(control), "the control's tip");

    // The mouse rests: the tip is read, then nothing watches any more.
    EXPECT_TRUE(MessageLoop::runUntil([&] { return !tooltips.isWatching(); }, 20000));
    EXPECT_EQ(tipShown(), nullptr);

    // The next movement brings the tips back.
    ASSERT_TRUE(MessageLoop::runUntil(
        [&]
        {
            hoverOver(control, {5, 0});
            return tipShown() != nullptr;
        },
        10000));
}

// ---------------------------------------------------------------------------------------
// The help window on its own

namespace
{

class HelpWindowTest : public testing::Test
{
protected:
    const juce::String text =
        "\nPut the pedal into boot mode: hold its footswitch down while you apply power, "
        "then connect it to this computer by USB and press update.\n" +
        block + block + block;
    view::HelpWindow window{text};
    juce::TextEditor& editor = editorOf(window);
};

} // namespace

TEST_F(HelpWindowTest, ShowsTheTextReadOnlyInAnEditorFillingTheWindow)
{
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.getName(), "Firmware Update Help");
    EXPECT_TRUE(window.isUsingNativeTitleBar());
    EXPECT_EQ(window.getScreenBounds(), centredOnTheDisplay(550, 400));

    EXPECT_EQ(editor.getText(), text);
    EXPECT_TRUE(editor.isReadOnly());
    EXPECT_TRUE(editor.isMultiLine());
    EXPECT_EQ(editor.getScreenBounds(), window.getScreenBounds());

    editor.grabKeyboardFocus();
    editor.keyPressed(juce::KeyPress('x'));
    editor.keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey));
    EXPECT_EQ(editor.getText(), text) << "typing changes nothing";

    const auto image = snapshot(editor);
    EXPECT_EQ(argbAt(image, 275, 300), "ff0e222c") << "below the text";
    EXPECT_EQ(argb(brightest(image)), "ffe2e2e2") << "the text";
}

TEST_F(HelpWindowTest, EscapeClosesItWhereverTheFocusIsAndTheTextCanBeSelected)
{
    for (auto* focused : std::initializer_list<juce::Component*>{&window, &editor})
    {
        window.setVisible(true);
        focused->grabKeyboardFocus();
        press(window, juce::KeyPress(juce::KeyPress::escapeKey));
        EXPECT_FALSE(window.isVisible()) << (focused == &window ? "the window" : "the editor") << " focused";
    }

    window.setVisible(true);
    editor.grabKeyboardFocus();
    press(window, juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
    EXPECT_EQ(editor.getHighlightedText(), text);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(HelpWindowTest, EditorFollowsTheWindowsSizeAndRewrapsTheText)
{
    const auto heightAtFullWidth = editor.getTextHeight();
    window.setSize(300, 200);
    EXPECT_EQ(editor.getScreenBounds(), window.getScreenBounds());
    EXPECT_GT(editor.getTextHeight(), heightAtFullWidth) << "the long line wraps into more lines";
}
