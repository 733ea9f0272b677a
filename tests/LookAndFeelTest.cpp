// The updater's look-and-feel, checked on what it draws: its operations and whole
// components are rendered offscreen and their pixels read back.
#include "lookandfeel/bv_LookAndFeel.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::argb;
using testing_support::argbAt;
using testing_support::boundsOf;
using testing_support::brightest;
using testing_support::channelDistance;
using testing_support::render;
using testing_support::samePixels;
using testing_support::snapshot;

namespace
{

using Palette = bv_LookAndFeel::Palette;

const juce::String& block = testing_support::fullBlock;

const juce::Colour black{0xff000000};
const juce::Colour cyan{0xff00ffff};

/** A pixel and what it must show, exactly or within `tolerance` per channel. */
struct Probe
{
    int x;
    int y;
    juce::uint32 expected;
    int tolerance = 0;
};

void expectProbes(const juce::Image& image, const std::vector<Probe>& probes)
{
    for (const auto& probe : probes)
        EXPECT_LE(channelDistance(image.getPixelAt(probe.x, probe.y), juce::Colour(probe.expected)),
                  probe.tolerance)
            << "at (" << probe.x << ", " << probe.y << "): " << argbAt(image, probe.x, probe.y)
            << ", expected " << argb(juce::Colour(probe.expected));
}

} // namespace

// The framework's default text, drawn, is the setup's DejaVu Sans glyph for glyph: the
// same text drawn with a typeface made from that font's file shows the same pixels. The
// name the framework reports would not do: on Windows it is the name it asked for. Two
// blank renders would be the same pixels too: each must show the line's ink over most of
// its size (186 x 13 pixels of it at least half opaque).
TEST(TestHarness, DrawsTextWithTheSetupsFontPackage)
{
    juce::MemoryBlock fontFile;
    ASSERT_TRUE(juce::File(SETUP_FONT_FILE).loadFileAsData(fontFile)) << SETUP_FONT_FILE;
    const auto setupFont = juce::Typeface::createSystemTypefaceFor(fontFile.getData(), fontFile.getSize());

    const auto drawn = [](const juce::Font& font)
    {
        return render(300, 30,
                      [&](juce::Graphics& g)
                      {
                          g.setColour(juce::Colours::white);
                          g.setFont(font);
                          g.drawText("Firmware upgrade successful", 0, 0, 300, 30,
                                     juce::Justification::centredLeft);
                      });
    };
    const auto byDefault = drawn(juce::Font(15.0f));
    const auto fromFile = drawn(juce::Font(setupFont).withHeight(15.0f));
    for (const auto& image : {byDefault, fromFile})
    {
        const auto ink = boundsOf(image, [](juce::Colour c) { return c.getAlpha() > 0x80; });
        EXPECT_GE(ink.getWidth(), 150) << ink.toString();
        EXPECT_GE(ink.getHeight(), 10) << ink.toString();
    }
    EXPECT_TRUE(samePixels(byDefault, fromFile));
}

// ---------------------------------------------------------------------------------------
// Progress bar

namespace
{

constexpr int barWidth = 100;
constexpr int barHeight = 30;

struct ProgressCase
{
    const char* name;
    double progress;
    const char* text;
    // Rows 0 to 5 and 25 to 29 stay clear of the text, which is 0.6 of the height, centred.
    std::vector<Probe> probes;
};

class ProgressBarDrawing : public testing::TestWithParam<ProgressCase>
{
protected:
    juce::Image draw(double progress, const juce::String& text)
    {
        return render(barWidth, barHeight,
                      [&](juce::Graphics& g)
                      { lookAndFeel.drawProgressBar(g, bar, barWidth, barHeight, progress, text); });
    }

    bv_LookAndFeel lookAndFeel;
    double value = 0.0;
    juce::ProgressBar bar{value};
};

} // namespace

TEST_P(ProgressBarDrawing, FillsFromTheLeftAndCentresItsText)
{
    const auto& param = GetParam();
    const auto image = draw(param.progress, param.text);
    expectProbes(image, param.probes);

    const juce::String text(param.text);
    if (text.isNotEmpty())
    {
        EXPECT_EQ(argb(brightest(image)), "ffe2e2e2");
        const auto textArea = boundsOf(image, [](juce::Colour c) { return c.getRed() > 0x80; });
        EXPECT_NEAR(textArea.getCentreX(), barWidth / 2, 2) << textArea.toString();
        EXPECT_NEAR(textArea.getCentreY(), barHeight / 2, 3) << textArea.toString();
    }
    else
    {
        EXPECT_LE(brightest(image).getRed(), 0x2a) << "no text at all";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ProgressBarDrawing,
    testing::Values(
        ProgressCase{"Empty", 0.0, "0%", {{0, 2, 0xff000000}, {50, 2, 0xff000000}, {99, 29, 0xff000000}}},
        ProgressCase{"Half", 0.5, "50%", {{0, 2, 0xff2a657b}, {49, 29, 0xff2a657b}, {50, 2, 0xff000000}}},
        ProgressCase{
            "NearlyFull", 0.99, "99%", {{98, 2, 0xff2a657b}, {99, 2, 0xff000000}, {99, 29, 0xff000000}}},
        ProgressCase{
            "ExactlyFull", 1.0, "100%", {{0, 0, 0xff2a657b}, {99, 0, 0xff2a657b}, {99, 29, 0xff2a657b}}},
        ProgressCase{"IndeterminateWithoutText", -1.0, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{

// The millisecond counter's 15 ms slot: the stripes' place.
juce::uint32 stripeSlot()
{
    return juce::Time::getMillisecondCounter() / 15;
}

} // namespace

TEST_F(ProgressBarDrawing, StripesRepeatEveryTwoHeightsAndMoveLeftEverySlot)
{
    // Two frames drawn in consecutive 15 ms slots; a frame whose drawing straddled a slot
    // boundary is drawn again.
    juce::Image first;
    juce::Image second;
    bool drawn = false;
    for (int attempt = 0; attempt < 50 && !drawn; ++attempt)
    {
        const auto slot = stripeSlot();
        first = draw(-1.0, {});
        if (stripeSlot() != slot)
            continue;
        while (stripeSlot() == slot)
            juce::Thread::yield();
        second = draw(-1.0, {});
        drawn = stripeSlot() == slot + 1;
    }
    ASSERT_TRUE(drawn) << "no two frames could be drawn in consecutive slots";

    const auto stripe = black.overlaidWith(juce::Colour(Palette::accentBlue).withAlpha(0.85f));
    EXPECT_LE(channelDistance(brightest(first), stripe), 1) << "accent blue at 85 %, over black";

    // Anti-aliasing rounds a stripe's edge a little differently at different places.
    const auto sameWithin2 = [](const juce::Image& a, int ax, const juce::Image& b, int bx, int y)
    { return channelDistance(a.getPixelAt(ax, y), b.getPixelAt(bx, y)) <= 2; };

    constexpr int period = 2 * barHeight;
    for (int y = 0; y < barHeight; ++y)
        for (int x = 0; x + period < barWidth; ++x)
            ASSERT_TRUE(sameWithin2(first, x, first, x + period, y))
                << "at (" << x << ", " << y << "): " << argbAt(first, x, y) << " and "
                << argbAt(first, x + period, y) << " one period on";

    for (int y = 0; y < barHeight; ++y)
        for (int x = 0; x + 1 < barWidth; ++x)
            ASSERT_TRUE(sameWithin2(second, x, first, x + 1, y))
                << "at (" << x << ", " << y << "): " << argbAt(second, x, y) << " in the later frame, "
                << argbAt(first, x + 1, y) << " a pixel to the right in the earlier one";
}

// ---------------------------------------------------------------------------------------
// Text buttons

namespace
{

constexpr int buttonWidth = 94;
constexpr int buttonHeight = 30;

struct ButtonCase
{
    const char* name;
    int connectedEdges;
    bool toggling;
    bool on;
    bool enabled;
    juce::Button::ButtonState state;
    bool withCaption;
    std::vector<Probe> probes;
};

class TextButtonDrawing : public testing::TestWithParam<ButtonCase>
{
protected:
    void SetUp() override { button.setLookAndFeel(&lookAndFeel); }
    void TearDown() override { button.setLookAndFeel(nullptr); }

    bv_LookAndFeel lookAndFeel;
    juce::TextButton button;
};

// Colours that a probe expects where the outline covers a tenth of a pixel (1.2 thick)
// or a third of it (1.7 thick) over the body.
constexpr juce::uint32 thinEdgeOverBody = 0xff183745;
constexpr juce::uint32 thickEdgeOverBody = 0xff1d4454;

} // namespace

TEST_P(TextButtonDrawing, DrawsItsBodyOutlineAndCaption)
{
    const auto& param = GetParam();
    button.setBounds(0, 0, buttonWidth, buttonHeight);
    button.setConnectedEdges(param.connectedEdges);
    button.setClickingTogglesState(param.toggling);
    button.setToggleState(param.on, juce::dontSendNotification);
    button.setEnabled(param.enabled);
    button.setState(param.state);
    // The full block covers the button's centre with whole pixels of the caption colour.
    button.setButtonText(param.withCaption ? block : juce::String());

    expectProbes(snapshot(button), param.probes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextButtonDrawing,
    testing::Values(ButtonCase{"PushButton",
                               0,
                               false,
                               false,
                               true,
                               juce::Button::buttonNormal,
                               false,
                               {{47, 15, 0xff16323f},
                                {47, 0, 0xff2a657b},
                                {47, 1, thinEdgeOverBody, 3},
                                {0, 0, 0},
                                {93, 29, 0}}},
                    ButtonCase{"ConnectedOnLeftIsSquareThere",
                               juce::Button::ConnectedOnLeft,
                               false,
                               false,
                               true,
                               juce::Button::buttonNormal,
                               false,
                               {{0, 0, 0xff2a657b, 3}, {0, 29, 0xff2a657b, 3}, {93, 0, 0}, {93, 29, 0}}},
                    ButtonCase{
                        "ConnectedOnTopAndRight",
                        juce::Button::ConnectedOnTop | juce::Button::ConnectedOnRight,
                        false,
                        false,
                        true,
                        juce::Button::buttonNormal,
                        false,
                        {{0, 0, 0xff2a657b}, {93, 0, 0xff2a657b, 3}, {93, 29, 0xff2a657b, 3}, {0, 29, 0}}},
                    ButtonCase{"UnderTheMouseTheOutlineThickens",
                               0,
                               false,
                               false,
                               true,
                               juce::Button::buttonOver,
                               false,
                               {{47, 15, 0xff16323f}, {47, 1, thickEdgeOverBody, 3}}},
                    ButtonCase{"PressedLooksAsUnderTheMouse",
                               0,
                               false,
                               false,
                               true,
                               juce::Button::buttonDown,
                               false,
                               {{47, 15, 0xff16323f}, {47, 1, thickEdgeOverBody, 3}}},
                    ButtonCase{"PushButtonCaption",
                               0,
                               false,
                               false,
                               true,
                               juce::Button::buttonNormal,
                               true,
                               {{47, 15, 0xffcfcfcf}}},
                    // Light grey at alpha 128 over the body, which stays as it is.
                    ButtonCase{"DisabledPushButtonDimsItsCaption",
                               0,
                               false,
                               false,
                               false,
                               juce::Button::buttonNormal,
                               true,
                               {{47, 15, 0xff738187, 1}, {5, 15, 0xff16323f}}},
                    ButtonCase{"ToggleOff",
                               0,
                               true,
                               false,
                               true,
                               juce::Button::buttonNormal,
                               true,
                               {{5, 15, 0xff595c5d}, {47, 0, 0xff999999}, {47, 15, 0xff00ffff}}},
                    ButtonCase{"ToggleOn",
                               0,
                               true,
                               true,
                               true,
                               juce::Button::buttonNormal,
                               true,
                               {{5, 15, 0xff999999}, {47, 0, 0xff999999}, {47, 15, 0xff00ffff}}},
                    // Cyan at alpha 128 over the body.
                    ButtonCase{"DisabledToggleOnFadesItsCaption",
                               0,
                               true,
                               true,
                               false,
                               juce::Button::buttonNormal,
                               true,
                               {{5, 15, 0xff999999}, {47, 15, 0xff4ccccc, 1}}},
                    ButtonCase{"DisabledToggleOffFadesItsCaption",
                               0,
                               true,
                               false,
                               false,
                               juce::Button::buttonNormal,
                               true,
                               {{5, 15, 0xff595c5d}, {47, 15, 0xff2caeae, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// After a success the update button stays disabled: it must not look clickable.
TEST_F(TextButtonDrawing, DisabledPushButtonDiffersFromAnEnabledOneInItsCaptionOnly)
{
    button.setBounds(0, 0, buttonWidth, buttonHeight);
    button.setButtonText("update");
    const auto enabled = snapshot(button);
    button.setEnabled(false);
    const auto disabled = snapshot(button);

    const auto changed = boundsOf(
        [&]
        {
            auto difference = enabled.createCopy();
            for (int y = 0; y < buttonHeight; ++y)
                for (int x = 0; x < buttonWidth; ++x)
                    difference.setPixelAt(x, y,
                                          juce::Colour(enabled.getPixelAt(x, y) == disabled.getPixelAt(x, y)
                                                           ? 0x00000000u
                                                           : 0xffffffffu));
            return difference;
        }(),
        [](juce::Colour c) { return c.getAlpha() > 0; });
    EXPECT_FALSE(changed.isEmpty()) << "the disabled button looks enabled";
    EXPECT_TRUE(juce::Rectangle<int>(20, 5, 54, 20).contains(changed)) << changed.toString();
    EXPECT_LT(brightest(disabled).getBrightness(), brightest(enabled).getBrightness());
}

namespace
{

struct ThinCase
{
    const char* name;
    juce::Rectangle<int> bounds;
    const char* caption;
};

class ThinButton : public testing::TestWithParam<ThinCase>
{
};

} // namespace

TEST_P(ThinButton, DrawsNothing)
{
    bv_LookAndFeel lookAndFeel;
    juce::TextButton button(GetParam().caption);
    button.setLookAndFeel(&lookAndFeel);
    button.setBounds(GetParam().bounds);

    const auto image = snapshot(button);
    button.setLookAndFeel(nullptr);
    EXPECT_TRUE(boundsOf(image, [](juce::Colour c) { return c.getAlpha() > 0; }).isEmpty());
}

// A caption squeezed into one pixel's height is still drawn: only the body is left out.
INSTANTIATE_TEST_SUITE_P(OnePixel, ThinButton,
                         testing::Values(ThinCase{"Wide", {0, 0, 1, 30}, "update"},
                                         ThinCase{"High", {0, 0, 94, 1}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Labels

namespace
{

struct LabelCase
{
    const char* name;
    bool enabled;
    juce::uint8 alpha;
};

class LabelDrawing : public testing::TestWithParam<LabelCase>
{
};

} // namespace

TEST_P(LabelDrawing, FadesTextAndOutlineWhenDisabled)
{
    bv_LookAndFeel lookAndFeel;
    juce::Label label({}, block + block);
    label.setLookAndFeel(&lookAndFeel);
    label.setColour(juce::Label::outlineColourId, juce::Colours::white);
    label.setBounds(0, 0, 200, 30);
    label.setEnabled(GetParam().enabled);

    const auto image = snapshot(label);
    label.setLookAndFeel(nullptr);

    const auto alpha = GetParam().alpha;
    // The text starts after the label's left border of 5 pixels. Faded pixels read back
    // within rounding of their colour.
    expectProbes(image, {{0, 0, juce::Colours::white.withAlpha(alpha).getARGB(), 2},
                         {100, 29, juce::Colours::white.withAlpha(alpha).getARGB(), 2},
                         {10, 15, juce::Colour(Palette::text).withAlpha(alpha).getARGB(), 2},
                         {100, 15, 0}});
}

INSTANTIATE_TEST_SUITE_P(States, LabelDrawing,
                         testing::Values(LabelCase{"Enabled", true, 255},
                                         // 0.248 of 255 is 63.24.
                                         LabelCase{"Disabled", false, 63}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Title bar and popup menu

namespace
{

constexpr int titleBarWidth = 400;
constexpr int titleBarHeight = 26;

class TitleBarDrawing : public testing::Test
{
protected:
    juce::Image draw(const juce::String& title, int titleSpaceX, int titleSpaceW)
    {
        window.setName(title);
        return render(titleBarWidth, titleBarHeight,
                      [&](juce::Graphics& g)
                      {
                          lookAndFeel.drawDocumentWindowTitleBar(window, g, titleBarWidth, titleBarHeight,
                                                                 titleSpaceX, titleSpaceW, nullptr, false);
                      });
    }

    static juce::Rectangle<int> titleArea(const juce::Image& image)
    {
        return boundsOf(image, [](juce::Colour c) { return c != juce::Colour(Palette::grey); });
    }

    bv_LookAndFeel lookAndFeel;
    // Not on the desktop, so never the active window.
    juce::DocumentWindow window{
        {}, juce::Colour(Palette::background), juce::DocumentWindow::allButtons, false};
};

} // namespace

TEST_F(TitleBarDrawing, FlatGreyWithTheTitleCentredInBold)
{
    const juce::String title("Firmware Updater");
    const auto image = draw(title, 6, 388);

    expectProbes(image, {{0, 0, Palette::grey},
                         {0, 25, Palette::grey},
                         {399, 0, Palette::grey},
                         {399, 25, Palette::grey},
                         {100, 13, Palette::grey}});

    const auto area = titleArea(image);
    EXPECT_NEAR(area.getCentreX(), titleBarWidth / 2, 2) << area.toString();
    const juce::Font bold(titleBarHeight * 0.65f, juce::Font::bold);
    EXPECT_NEAR(area.getWidth(), bold.getStringWidth(title), 3) << "bold, 0.65 of the bar's height";
    EXPECT_EQ(argb(brightest(image)), argb(juce::Colour(Palette::background).contrasting(0.4f)))
        << "contrasting with the window's background, as for an inactive window";
}

TEST_F(TitleBarDrawing, OverlongTitleIsShortenedInsideTheFreeSpan)
{
    constexpr int spanX = 60;
    constexpr int spanW = 150;
    const auto image = draw("Firmware Updater for the KV48 pedal, with a name far too long", spanX, spanW);

    const auto area = titleArea(image);
    EXPECT_GE(area.getX(), spanX);
    EXPECT_LE(area.getRight(), spanX + spanW);
    EXPECT_GT(area.getRight(), spanX + spanW - 12) << "the shortened title fills the span";
}

TEST(PopupMenuDrawing, FlatSquareDarkestBlue)
{
    bv_LookAndFeel lookAndFeel;
    const auto image =
        render(120, 80, [&](juce::Graphics& g) { lookAndFeel.drawPopupMenuBackground(g, 120, 80); });
    EXPECT_EQ(boundsOf(image, [](juce::Colour c) { return c != juce::Colour(Palette::background); }),
              juce::Rectangle<int>());
}
