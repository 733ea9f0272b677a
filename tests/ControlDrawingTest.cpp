// Combo boxes, sliders and tab buttons drawn by the updater's look-and-feel, rendered
// offscreen and read back pixel by pixel.
#include "lookandfeel/bv_LookAndFeel.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

using testing_support::argb;
using testing_support::argbAt;
using testing_support::boundsOf;
using testing_support::channelDistance;
using testing_support::render;
using testing_support::samePixels;

namespace
{

using Palette = bv_LookAndFeel::Palette;

const juce::String& block = testing_support::fullBlock;

/** A control that draws with the updater's look-and-feel for the length of a test. */
template <class Control> class Styled
{
public:
    template <class... Args> explicit Styled(Args&&... args) : control(std::forward<Args>(args)...)
    {
        control.setLookAndFeel(&lookAndFeel);
    }
    ~Styled() { control.setLookAndFeel(nullptr); }

    bv_LookAndFeel lookAndFeel;
    Control control;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Combo box

namespace
{

struct ComboCase
{
    const char* name;
    bool enabled;
    int width;
    int height;
    int buttonX;
    int buttonY;
    int buttonW;
    int buttonH;
    juce::uint32 body;
    juce::uint32 marker;
    juce::Rectangle<int> wedge;
};

class ComboBoxDrawing : public testing::TestWithParam<ComboCase>
{
};

} // namespace

TEST_P(ComboBoxDrawing, DrawsABodyAndAWedgeInItsColours)
{
    const auto& c = GetParam();
    Styled<juce::ComboBox> box;
    box.control.setEnabled(c.enabled);
    const auto image = render(c.width, c.height,
                              [&](juce::Graphics& g)
                              {
                                  box.lookAndFeel.drawComboBox(g, c.width, c.height, false, c.buttonX,
                                                               c.buttonY, c.buttonW, c.buttonH, box.control);
                              });

    const juce::Colour body(c.body);
    EXPECT_EQ(argbAt(image, 10, c.height / 2), argb(body));
    EXPECT_EQ(argbAt(image, 0, 0), "00000000") << "rounded corners, no outline";

    const auto wedge = boundsOf(image, [&](juce::Colour pixel)
                                { return pixel.getAlpha() == 255 && channelDistance(pixel, body) > 8; });
    EXPECT_EQ(wedge, c.wedge);
    EXPECT_EQ(argbAt(image, wedge.getRight() - 3, wedge.getBottom() - 3), argb(juce::Colour(c.marker)));
}

// The wedge's right edge lies 3 pixels left of the button area's right edge, its lowest
// edge 3 pixels above buttonH, whatever buttonY.
INSTANTIATE_TEST_SUITE_P(
    States, ComboBoxDrawing,
    testing::Values(
        ComboCase{"Enabled", true, 120, 30, 90, 0, 30, 30, 0xff0e222c, 0xffcfcfcf, {110, 20, 7, 7}},
        ComboCase{"Disabled", false, 120, 30, 90, 0, 30, 30, 0xff445b65, 0xff16323f, {110, 20, 7, 7}},
        ComboCase{"ButtonAreaInset", true, 200, 40, 165, 5, 30, 30, 0xff0e222c, 0xffcfcfcf, {185, 20, 7, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Rotary slider

namespace
{

constexpr float startAngle = -2.4f;
constexpr float endAngle = 2.4f;
// The slider's own fill colour, half transparent: the value part shows it opaque.
constexpr juce::uint32 fillColour = 0x80ff8000;
constexpr juce::uint32 opaqueFill = 0xffff8000;

struct RingProbe
{
    float angle;
    juce::uint32 expected;
};

struct RotaryCase
{
    const char* name;
    juce::Rectangle<int> area;
    float position;
    bool enabled;
    std::vector<RingProbe> probes;
};

class RotarySliderDrawing : public testing::TestWithParam<RotaryCase>
{
};

} // namespace

// Probes lie on the middle of the ring's band, where the caps are centred.
TEST_P(RotarySliderDrawing, DrawsTheRingInTwoPartsWithRoundCaps)
{
    const auto& c = GetParam();
    Styled<juce::Slider> slider;
    slider.control.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(fillColour));
    slider.control.setEnabled(c.enabled);
    const auto image = render(c.area.getRight() + 10, c.area.getBottom() + 10,
                              [&](juce::Graphics& g)
                              {
                                  slider.lookAndFeel.drawRotarySlider(
                                      g, c.area.getX(), c.area.getY(), c.area.getWidth(), c.area.getHeight(),
                                      c.position, startAngle, endAngle, slider.control);
                              });

    const auto radius = static_cast<float>(juce::jmin(c.area.getWidth() / 2, c.area.getHeight() / 2) - 4);
    for (const auto& probe : c.probes)
    {
        const auto at =
            c.area.toFloat().getCentre().getPointOnCircumference(0.89f * radius, probe.angle).toInt();
        EXPECT_EQ(argbAt(image, at.x, at.y), argb(juce::Colour(probe.expected)))
            << "at angle " << probe.angle << ", " << at.toString();
    }
}

INSTANTIATE_TEST_SUITE_P(Values, RotarySliderDrawing,
                         testing::Values(
                             // The knob and the start cap in the value colour, the rest of the ring and its
                             // end cap in darkest blue, nothing in the open part at the bottom.
                             RotaryCase{"AtZero",
                                        {0, 0, 100, 100},
                                        0.0f,
                                        true,
                                        {{startAngle, opaqueFill},
                                         {0.0f, 0xff0e222c},
                                         {endAngle, 0xff0e222c},
                                         {endAngle + 0.07f, 0xff0e222c},
                                         {juce::MathConstants<float>::pi, 0}}},
                             // The whole ring in the value colour; the knob covers the end cap.
                             RotaryCase{"AtOne",
                                        {0, 0, 100, 100},
                                        1.0f,
                                        true,
                                        {{startAngle, opaqueFill},
                                         {0.0f, opaqueFill},
                                         {endAngle, opaqueFill},
                                         {endAngle + 0.07f, opaqueFill},
                                         {juce::MathConstants<float>::pi, 0}}},
                             RotaryCase{"Halfway",
                                        {0, 0, 100, 100},
                                        0.5f,
                                        true,
                                        {{startAngle - 0.07f, opaqueFill},
                                         {-1.2f, opaqueFill},
                                         {0.0f, opaqueFill},
                                         {1.2f, 0xff0e222c},
                                         {endAngle + 0.07f, 0xff0e222c}}},
                             RotaryCase{"Disabled",
                                        {0, 0, 100, 100},
                                        0.5f,
                                        false,
                                        {{startAngle - 0.07f, 0xff445b65},
                                         {0.0f, 0xff445b65},
                                         {1.2f, 0xff16323f},
                                         {endAngle + 0.07f, 0xff16323f}}},
                             // With a text box on its left the ring moves, and its caps with it.
                             RotaryCase{"AreaNotAtTheOrigin",
                                        {60, 10, 100, 80},
                                        0.5f,
                                        true,
                                        {{startAngle - 0.07f, opaqueFill},
                                         {-1.2f, opaqueFill},
                                         {0.0f, opaqueFill},
                                         {1.2f, 0xff0e222c},
                                         {endAngle + 0.07f, 0xff0e222c}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Linear slider: track and thumb

namespace
{

// The track is at most a few pixels thick: it is drawn 8 times magnified, so that its
// corners span whole pixels.
constexpr float magnified = 8.0f;

struct TrackCase
{
    const char* name;
    juce::Slider::SliderStyle style;
    int width;
    int height;
    bool horizontal;
    int straightEdgeFrom;
};

class LinearTrackDrawing : public testing::TestWithParam<TrackCase>
{
};

} // namespace

// On a slider of 200 x 20 (or 20 x 200) the thumb radius is 9, the track 2.25 thick, and
// drawn from 10 pixels in, it starts at 8.875: at 71 when magnified. Its outer edge turns
// straight where the corner ends: corner size x 8 further on.
TEST_P(LinearTrackDrawing, IsOneColourWithCornersOfItsOrientation)
{
    const auto& c = GetParam();
    Styled<juce::Slider> slider(c.style, juce::Slider::NoTextBox);
    slider.control.setSize(c.width, c.height);
    const auto area = c.horizontal ? juce::Rectangle<int>(10, 0, c.width - 20, c.height)
                                   : juce::Rectangle<int>(0, 10, c.width, c.height - 20);

    const auto draw = [&](float position)
    {
        return render(c.width * 8, c.height * 8,
                      [&](juce::Graphics& g)
                      {
                          g.addTransform(juce::AffineTransform::scale(magnified));
                          slider.lookAndFeel.drawLinearSliderBackground(
                              g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), position, 0.0f,
                              0.0f, c.style, slider.control);
                      });
    };
    const auto image = draw(30.0f);
    EXPECT_TRUE(samePixels(image, draw(150.0f))) << "the value does not show on the track";

    int straightFrom = -1;
    for (int along = 0; along < 200 && straightFrom < 0; ++along)
        if ((c.horizontal ? image.getPixelAt(along, 71) : image.getPixelAt(71, along)).getAlpha() == 255)
            straightFrom = along;
    EXPECT_NEAR(straightFrom, c.straightEdgeFrom, 2);

    const auto middle = c.horizontal ? image.getPixelAt(c.width * 4, 80) : image.getPixelAt(80, c.height * 4);
    EXPECT_EQ(argb(middle), "ffcfcfcf") << "the track colour of the scheme";
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, LinearTrackDrawing,
    testing::Values(TrackCase{"Horizontal", juce::Slider::LinearHorizontal, 200, 20, true, 71 + 16},
                    TrackCase{"Bar", juce::Slider::LinearBar, 200, 20, true, 71 + 16},
                    TrackCase{"TwoValueHorizontal", juce::Slider::TwoValueHorizontal, 200, 20, true, 71 + 16},
                    TrackCase{"Vertical", juce::Slider::LinearVertical, 20, 200, false, 71 + 40}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{

struct ThumbCase
{
    const char* name;
    juce::Slider::SliderStyle style;
    int width;
    int height;
    std::vector<juce::Point<int>> knobsAt;
    std::vector<juce::Point<int>> nothingAt;
};

class LinearThumbDrawing : public testing::TestWithParam<ThumbCase>
{
};

} // namespace

// The value at 100, the limits at 50 and 150; the knob radius is 8. A sphere is centred
// on the value; a horizontal slider's limit pointers sit above (minimum) and below
// (maximum) the track's middle, a vertical one's left and right of it.
TEST_P(LinearThumbDrawing, DrawsWhiteKnobsWhereItsStyleHasThem)
{
    const auto& c = GetParam();
    Styled<juce::Slider> slider(c.style, juce::Slider::NoTextBox);
    slider.control.setSize(c.width, c.height);
    slider.control.setColour(juce::Slider::thumbColourId, juce::Colours::red);
    const auto image =
        render(c.width, c.height,
               [&](juce::Graphics& g)
               {
                   slider.lookAndFeel.drawLinearSliderThumb(g, 0, 0, c.width, c.height, 100.0f, 50.0f, 150.0f,
                                                            c.style, slider.control);
               });

    for (const auto& at : c.knobsAt)
    {
        const auto pixel = image.getPixelAt(at.x, at.y);
        EXPECT_EQ(pixel.getAlpha(), 255) << at.toString();
        EXPECT_LE(std::abs(pixel.getRed() - pixel.getBlue()), 8) << "white, not the red thumb colour";
    }
    for (const auto& at : c.nothingAt)
        EXPECT_EQ(image.getPixelAt(at.x, at.y).getAlpha(), 0) << at.toString();
}

INSTANTIATE_TEST_SUITE_P(
    Styles, LinearThumbDrawing,
    testing::Values(
        ThumbCase{
            "LinearHorizontal", juce::Slider::LinearHorizontal, 200, 40, {{100, 20}}, {{50, 12}, {150, 28}}},
        ThumbCase{
            "LinearVertical", juce::Slider::LinearVertical, 40, 200, {{20, 100}}, {{12, 50}, {28, 150}}},
        ThumbCase{"TwoValueHorizontal",
                  juce::Slider::TwoValueHorizontal,
                  200,
                  40,
                  {{50, 12}, {150, 28}},
                  {{100, 20}}},
        ThumbCase{"ThreeValueHorizontal",
                  juce::Slider::ThreeValueHorizontal,
                  200,
                  40,
                  {{100, 20}, {50, 12}, {150, 28}},
                  {}},
        ThumbCase{
            "TwoValueVertical", juce::Slider::TwoValueVertical, 40, 200, {{12, 50}, {28, 150}}, {{20, 100}}},
        ThumbCase{"ThreeValueVertical",
                  juce::Slider::ThreeValueVertical,
                  40,
                  200,
                  {{20, 100}, {12, 50}, {28, 150}},
                  {}},
        ThumbCase{"RotaryHasNone", juce::Slider::Rotary, 200, 40, {}, {{100, 20}, {50, 12}, {150, 28}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Tab buttons

namespace
{

struct TabCase
{
    const char* name;
    juce::TabbedButtonBar::Orientation orientation;
    bool front;
    juce::uint32 fill;
    juce::uint32 text;
};

class TabButtonDrawing : public testing::TestWithParam<TabCase>
{
protected:
    static juce::Image draw(juce::TabbedButtonBar::Orientation orientation, bool front)
    {
        juce::TabbedButtonBar bar(orientation);
        Styled<juce::TabBarButton> tab(block + block, bar);
        tab.control.setBounds(0, 0, 80, 30);
        tab.control.setToggleState(front, juce::dontSendNotification);
        return render(
            80, 30, [&](juce::Graphics& g) { tab.lookAndFeel.drawTabButton(tab.control, g, false, false); });
    }
};

} // namespace

TEST_P(TabButtonDrawing, DrawsAnUprightTabRoundedAtTheTop)
{
    const auto& c = GetParam();
    const auto image = draw(c.orientation, c.front);

    EXPECT_TRUE(samePixels(image, draw(juce::TabbedButtonBar::TabsAtTop, c.front)))
        << "as a tab of a bar at the top";
    EXPECT_EQ(argbAt(image, 0, 0), "00000000");
    EXPECT_EQ(argbAt(image, 79, 0), "00000000");
    // Square bottom corners, outlined (the right edge's pixels read back within rounding).
    EXPECT_EQ(argbAt(image, 0, 29), "ff16323f");
    EXPECT_LE(channelDistance(image.getPixelAt(79, 29), juce::Colour(Palette::deepBlue)), 2)
        << argbAt(image, 79, 29);
    EXPECT_EQ(argbAt(image, 5, 15), argb(juce::Colour(c.fill)));
    EXPECT_EQ(argbAt(image, 40, 15), argb(juce::Colour(c.text)));
}

INSTANTIATE_TEST_SUITE_P(
    Sides, TabButtonDrawing,
    testing::Values(TabCase{"TopFront", juce::TabbedButtonBar::TabsAtTop, true, 0xff16323f, 0xffcfcfcf},
                    TabCase{"TopBehind", juce::TabbedButtonBar::TabsAtTop, false, 0xff0e222c, 0xff35454d},
                    TabCase{"LeftFront", juce::TabbedButtonBar::TabsAtLeft, true, 0xff16323f, 0xffcfcfcf},
                    TabCase{"RightBehind", juce::TabbedButtonBar::TabsAtRight, false, 0xff0e222c, 0xff35454d},
                    TabCase{"BottomFront", juce::TabbedButtonBar::TabsAtBottom, true, 0xff16323f,
                            0xffcfcfcf}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabAreaDrawing, LeavesTheAreaBehindTheFrontTabAlone)
{
    bv_LookAndFeel lookAndFeel;
    juce::TabbedButtonBar bar(juce::TabbedButtonBar::TabsAtTop);
    const auto image = render(
        200, 30, [&](juce::Graphics& g) { lookAndFeel.drawTabAreaBehindFrontButton(bar, g, 200, 30); });
    EXPECT_TRUE(boundsOf(image, [](juce::Colour c) { return c.getAlpha() > 0; }).isEmpty());
}
