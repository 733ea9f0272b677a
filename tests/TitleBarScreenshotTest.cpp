// A document window whose title bar the framework draws, under the updater's
// look-and-feel, on the screen of a virtual X server: what a screenshot of it shows.
#include "lookandfeel/bv_LookAndFeel.h"
#include "support/MessageLoop.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using testing_support::argb;
using testing_support::MessageLoop;
using testing_support::screenshot;

namespace
{

using Palette = bv_LookAndFeel::Palette;

juce::Colour at(const juce::Image& screen, juce::Point<int> point)
{
    return screen.getPixelAt(point.x, point.y);
}

bool isGrey(juce::Colour c)
{
    return std::abs(c.getRed() - c.getGreen()) <= 3 && std::abs(c.getGreen() - c.getBlue()) <= 3;
}

/** Where to look on one title-bar button, in the button's own pixels. */
struct ButtonProbes
{
    const char* name;
    juce::Button* button;
    // Disc without symbol, near its top and near its bottom.
    juce::Point<int> upper;
    juce::Point<int> lower;
    // On the symbol.
    juce::Point<int> symbol;
};

} // namespace

// The window's title bar is 26 pixels high; its buttons, placed by the base look-and-feel,
// 23 wide: each disc about 21 across around (11, 13).
TEST(FrameworkDrawnTitleBar, ScreenshotShowsTheThreeButtonsInTheUpdatersStyle)
{
    bv_LookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    juce::DocumentWindow window("Firmware Updater", juce::Colour(Palette::background),
                                juce::DocumentWindow::allButtons, true);
    window.centreWithSize(400, 200);
    window.setVisible(true);
    ASSERT_FALSE(window.isUsingNativeTitleBar());

    const auto titleBar = window.getScreenPosition() + juce::Point<int>(4, 4);
    juce::Image screen;
    // Until the window has been painted on the server's screen.
    ASSERT_TRUE(MessageLoop::runUntil(
        [&]
        {
            screen = screenshot("title_bar_buttons.png");
            return screen.isValid() && at(screen, titleBar) == juce::Colour(Palette::grey);
        },
        20000))
        << "title bar at " << titleBar.toString() << " shows "
        << (screen.isValid() ? argb(at(screen, titleBar)) : std::string("no screenshot"));

    const std::vector<ButtonProbes> buttons{
        {"close", window.getCloseButton(), {11, 6}, {11, 20}, {7, 9}},
        {"maximise", window.getMaximiseButton(), {6, 8}, {6, 18}, {11, 13}},
        {"minimise", window.getMinimiseButton(), {11, 6}, {11, 20}, {11, 13}},
    };
    for (const auto& probe : buttons)
    {
        ASSERT_NE(probe.button, nullptr) << probe.name;
        EXPECT_NE(dynamic_cast<bv_LookAndFeel::GlassWindowButton*>(probe.button), nullptr) << probe.name;

        const auto origin = probe.button->getScreenPosition();
        const auto upper = at(screen, origin + probe.upper);
        const auto lower = at(screen, origin + probe.lower);
        const auto symbol = at(screen, origin + probe.symbol);
        const juce::Colour bar(Palette::grey);

        EXPECT_TRUE(isGrey(upper) && isGrey(lower))
            << probe.name << ": " << argb(upper) << ", " << argb(lower);
        EXPECT_GT(upper.getRed(), bar.getRed() + 20) << probe.name << ": a faint light disc on the grey bar";
        EXPECT_GT(lower.getRed(), upper.getRed() + 10) << probe.name << ": lighter towards the bottom";
        EXPECT_LT(symbol.getRed(), bar.getRed()) << probe.name << ": a dark symbol";
    }
}
