// The title-bar buttons of the updater's look-and-feel, rendered offscreen on a
// transparent ground, where a pixel's alpha is what the button drew there.
#include "lookandfeel/bv_LookAndFeel.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testing_support::boundsOf;
using testing_support::samePixels;
using testing_support::snapshot;

namespace
{

std::unique_ptr<juce::Button> createButton(bv_LookAndFeel& lookAndFeel, int type, int width, int height)
{
    std::unique_ptr<juce::Button> button(lookAndFeel.createDocumentWindowButton(type));
    if (button != nullptr)
        button->setBounds(0, 0, width, height);
    return button;
}

// The symbol is black: over the disc it leaves a dark pixel more opaque than the disc
// alone, beyond the disc a black one. (Faint edge pixels are left out: their colour,
// read back from premultiplied storage, means little.)
bool isSymbol(juce::Colour pixel)
{
    return pixel.getAlpha() > 100 && pixel.getRed() < 110;
}

struct AlphaCase
{
    const char* name;
    juce::Button::ButtonState state;
    bool enabled;
    int discAlpha;
    int symbolAlpha;
};

class TitleBarButtonAlpha : public testing::TestWithParam<AlphaCase>
{
};

} // namespace

// On a close button of 100 x 100 pixels the disc lies at (5, 5), 90 across, and the
// cross's arms run past its edge: at (50, 10) there is disc only, at (20, 14) symbol only.
TEST_P(TitleBarButtonAlpha, FollowsHighlightPressAndEnablement)
{
    bv_LookAndFeel lookAndFeel;
    const auto button = createButton(lookAndFeel, juce::DocumentWindow::closeButton, 100, 100);
    button->setEnabled(GetParam().enabled);
    button->setState(GetParam().state);

    const auto image = snapshot(*button);
    EXPECT_EQ(image.getPixelAt(50, 10).getAlpha(), GetParam().discAlpha);
    EXPECT_EQ(image.getPixelAt(20, 14).getAlpha(), GetParam().symbolAlpha);
    EXPECT_EQ(image.getPixelAt(20, 14).getRed(), 0) << "black";
}

INSTANTIATE_TEST_SUITE_P(States, TitleBarButtonAlpha,
                         testing::Values(AlphaCase{"AtRest", juce::Button::buttonNormal, true, 140, 126},
                                         AlphaCase{"UnderTheMouse", juce::Button::buttonOver, true, 204, 184},
                                         AlphaCase{"Pressed", juce::Button::buttonDown, true, 255, 230},
                                         AlphaCase{"DisabledAtRest", juce::Button::buttonNormal, false, 70,
                                                   63}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TitleBarButton, DiscAndSymbolFitAButtonTallerThanWide)
{
    bv_LookAndFeel lookAndFeel;
    const auto button = createButton(lookAndFeel, juce::DocumentWindow::maximiseButton, 20, 28);
    const auto image = snapshot(*button);

    EXPECT_EQ(boundsOf(image, [](juce::Colour c) { return c.getAlpha() > 0; }),
              juce::Rectangle<int>(1, 5, 18, 18))
        << "the disc: at (1, 5), 18 across";
    EXPECT_EQ(boundsOf(image, isSymbol), juce::Rectangle<int>(3, 7, 14, 14))
        << "the plus fills the disc's square less 2 pixels on each side";
}

namespace
{

struct SymbolCase
{
    const char* name;
    int type;
    bool toggled;
    const char* buttonName;
    juce::Point<int> symbolAt;
    juce::Point<int> noSymbolAt;
};

class TitleBarButtonSymbol : public testing::TestWithParam<SymbolCase>
{
};

} // namespace

// On a 60 x 60 button the symbol's square runs from (5, 5) to (55, 55): the plus crosses
// at its centre, the full-screen shape has a frame corner at its top left and a hollow
// square over its centre.
TEST_P(TitleBarButtonSymbol, ShowsTheSymbolOfItsTypeAndState)
{
    bv_LookAndFeel lookAndFeel;
    const auto button = createButton(lookAndFeel, GetParam().type, 60, 60);
    button->setToggleState(GetParam().toggled, juce::dontSendNotification);
    const auto image = snapshot(*button);

    EXPECT_EQ(button->getName(), GetParam().buttonName);
    EXPECT_EQ(button->getButtonText(), GetParam().buttonName);
    const auto at = GetParam().symbolAt;
    const auto notAt = GetParam().noSymbolAt;
    EXPECT_TRUE(isSymbol(image.getPixelAt(at.x, at.y))) << at.toString();
    EXPECT_FALSE(isSymbol(image.getPixelAt(notAt.x, notAt.y))) << notAt.toString();
}

INSTANTIATE_TEST_SUITE_P(
    Types, TitleBarButtonSymbol,
    testing::Values(
        SymbolCase{
            "MaximiseShowsAPlus", juce::DocumentWindow::maximiseButton, false, "maximise", {30, 30}, {9, 9}},
        SymbolCase{"FullScreenShowsTheFullScreenShape",
                   juce::DocumentWindow::maximiseButton,
                   true,
                   "maximise",
                   {9, 9},
                   {30, 30}},
        SymbolCase{"CloseShowsACross", juce::DocumentWindow::closeButton, false, "close", {18, 18}, {30, 12}},
        SymbolCase{"MinimiseShowsABar",
                   juce::DocumentWindow::minimiseButton,
                   false,
                   "minimise",
                   {10, 30},
                   {30, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{

class OneSymbolButton : public testing::TestWithParam<int>
{
};

} // namespace

TEST_P(OneSymbolButton, LooksTheSameToggledOrNot)
{
    bv_LookAndFeel lookAndFeel;
    const auto button = createButton(lookAndFeel, GetParam(), 60, 60);
    const auto off = snapshot(*button);
    button->setToggleState(true, juce::dontSendNotification);
    EXPECT_TRUE(samePixels(snapshot(*button), off));
}

INSTANTIATE_TEST_SUITE_P(CloseAndMinimise, OneSymbolButton,
                         testing::Values(juce::DocumentWindow::closeButton,
                                         juce::DocumentWindow::minimiseButton));

TEST(TitleBarButton, NoButtonForAnyOtherType)
{
    bv_LookAndFeel lookAndFeel;
    for (const int type : {0, 3, 5, 7, 8, -1})
        EXPECT_EQ(createButton(lookAndFeel, type, 20, 20), nullptr) << "type " << type;
}
