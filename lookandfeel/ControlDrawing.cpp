// bv_LookAndFeel's drawing of combo boxes, sliders and tab buttons: controls the
// updater's own windows do not hold, drawn in its palette wherever they appear.
#include "lookandfeel/bv_LookAndFeel.h"

namespace
{

using Palette = bv_LookAndFeel::Palette;

// Combo box: the body's corners are this share of its shorter side. The wedge is a right
// triangle of 7 pixels a side, its right angle rounded with half that radius, 3 pixels
// inside the lower right corner of the button area.
constexpr float comboCornerShare = 0.15f;
constexpr float wedgeInset = 3.0f;
constexpr float wedgeSize = 7.0f;
constexpr float wedgeRadius = wedgeSize / 2.0f;

// Linear slider: the track is a quarter of the thumb radius thick, with corners of 2
// across a horizontal track and 5 along a vertical one. The knob is white whatever the
// slider's colours; its outline thins when the slider is disabled.
constexpr float trackShareOfThumbRadius = 0.25f;
constexpr float horizontalTrackCorner = 2.0f;
constexpr float verticalTrackCorner = 5.0f;
const juce::Colour knobColour{0xffffffff};
constexpr float knobOutline = 0.8f;
constexpr float knobOutlineDisabled = 0.3f;
// Glass pointers turn by quarter turns from pointing up.
constexpr int pointingRight = 1;
constexpr int pointingDown = 2;
constexpr int pointingLeft = 3;
constexpr int pointingUpAfterAFullTurn = 4;

// Rotary slider: the ring sits 4 pixels inside the slider's square; its band runs from
// 0.78 of the radius to the radius, and the caps are round ends on the band's middle.
constexpr int ringInset = 4;
constexpr float ringInnerProportion = 0.78f;
constexpr float capCentreProportion = 0.89f;
constexpr float capDiameterProportion = 0.22f;

// Tabs: rounded top corners, a thin outline, and the text's depth 10 pixels less than its
// area's, so that it sits clear of the edges.
constexpr float tabCorner = 6.0f;
constexpr float tabOutline = 1.0f;
constexpr float tabTextDepthReduction = 10.0f;
constexpr juce::uint32 backTabText = 0xff35454d;

} // namespace

void bv_LookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int buttonX, int,
                                  int buttonW, int buttonH, juce::ComboBox& box)
{
    const bool enabled = box.isEnabled();

    juce::Path body;
    body.addRoundedRectangle(0.5f, 0.5f, static_cast<float>(width) - 1.0f, static_cast<float>(height) - 1.0f,
                             comboCornerShare * static_cast<float>(juce::jmin(width, height)));
    g.setColour(juce::Colour(enabled ? Palette::background : Palette::slate));
    g.fillPath(body);

    const auto right = static_cast<float>(buttonX + buttonW) - wedgeInset;
    const auto top = static_cast<float>(buttonH) - wedgeInset - wedgeSize;
    juce::Path wedge;
    wedge.startNewSubPath(right, top);
    wedge.lineTo(right, top + wedgeRadius);
    wedge.addCentredArc(right - wedgeRadius, top + wedgeRadius, wedgeRadius, wedgeRadius, 0.0f,
                        juce::MathConstants<float>::halfPi, juce::MathConstants<float>::pi);
    wedge.lineTo(right - wedgeSize, top + wedgeSize);
    wedge.closeSubPath();
    g.setColour(juce::Colour(enabled ? Palette::text : Palette::deepBlue));
    g.fillPath(wedge);
}

void bv_LookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                      juce::Slider& slider)
{
    drawLinearSliderBackground(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void bv_LookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height, float,
                                                float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto thickness = trackShareOfThumbRadius * static_cast<float>(getSliderThumbRadius(slider));
    const auto half = thickness / 2.0f;
    const auto left = static_cast<float>(x);
    const auto top = static_cast<float>(y);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);

    juce::Path track;
    if (slider.isHorizontal())
        track.addRoundedRectangle(left - half, top + h / 2.0f - half, w + thickness, thickness,
                                  horizontalTrackCorner);
    else
        track.addRoundedRectangle(left + w / 2.0f - half, top - half, thickness, h + thickness,
                                  verticalTrackCorner);

    g.setColour(slider.findColour(juce::Slider::trackColourId));
    g.fillPath(track);
}

void bv_LookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPos, float minSliderPos, float maxSliderPos,
                                           juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto r = static_cast<float>(getSliderThumbRadius(slider) - 1);
    const auto outline = slider.isEnabled() ? knobOutline : knobOutlineDisabled;
    const auto left = static_cast<float>(x);
    const auto top = static_cast<float>(y);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);

    const auto sphere = [&](float sphereX, float sphereY)
    { drawGlassSphere(g, sphereX, sphereY, 2.0f * r, knobColour, outline); };
    const auto pointer = [&](float pointerX, float pointerY, int direction)
    { drawGlassPointer(g, pointerX, pointerY, 2.0f * r, knobColour, outline, direction); };

    switch (style)
    {
    case juce::Slider::LinearHorizontal:
        sphere(sliderPos - r, top + h / 2.0f - r);
        break;

    case juce::Slider::LinearVertical:
        sphere(left + w / 2.0f - r, sliderPos - r);
        break;

    case juce::Slider::ThreeValueHorizontal:
        sphere(sliderPos - r, top + h / 2.0f - r);
        [[fallthrough]];
    case juce::Slider::TwoValueHorizontal:
    {
        const auto sr = juce::jmin(r, 0.4f * h);
        pointer(minSliderPos - sr, juce::jmax(0.0f, top + h / 2.0f - 2.0f * r), pointingDown);
        pointer(maxSliderPos - r, juce::jmin(top + h - 2.0f * r, top + h / 2.0f), pointingUpAfterAFullTurn);
        break;
    }

    case juce::Slider::ThreeValueVertical:
        sphere(left + w / 2.0f - r, sliderPos - r);
        [[fallthrough]];
    case juce::Slider::TwoValueVertical:
    {
        const auto sr = juce::jmin(r, 0.4f * w);
        pointer(juce::jmax(0.0f, left + w / 2.0f - 2.0f * r), minSliderPos - r, pointingRight);
        pointer(juce::jmin(left + w - 2.0f * r, left + w / 2.0f), maxSliderPos - sr, pointingLeft);
        break;
    }

    default:
        break;
    }
}

void bv_LookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto radius = static_cast<float>(juce::jmin(width / 2, height / 2) - ringInset);
    // A slider too small for a ring draws none.
    if (radius <= 0.0f)
        return;

    const juce::Point<float> centre(static_cast<float>(x) + static_cast<float>(width) * 0.5f,
                                    static_cast<float>(y) + static_cast<float>(height) * 0.5f);
    const auto ring = juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(centre);
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    const auto addCap = [&](juce::Path& path, float capAngle)
    {
        const auto capDiameter = capDiameterProportion * radius;
        path.addEllipse(
            juce::Rectangle<float>(capDiameter, capDiameter)
                .withCentre(centre.getPointOnCircumference(capCentreProportion * radius, capAngle)));
    };

    const bool enabled = slider.isEnabled();
    const auto valueColour = enabled
                                 ? slider.findColour(juce::Slider::rotarySliderFillColourId).withAlpha(1.0f)
                                 : juce::Colour(Palette::slate);

    juce::Path remaining;
    remaining.addPieSegment(ring, angle, rotaryEndAngle, ringInnerProportion);
    addCap(remaining, rotaryEndAngle);
    g.setColour(juce::Colour(enabled ? Palette::background : Palette::deepBlue));
    g.fillPath(remaining);

    juce::Path value;
    addCap(value, rotaryStartAngle);
    value.addPieSegment(ring, rotaryStartAngle, angle, ringInnerProportion);
    g.setColour(valueColour);
    g.fillPath(value);

    juce::Path knob;
    addCap(knob, angle);
    g.fillPath(knob);
}

void bv_LookAndFeel::drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool, bool)
{
    const auto area = button.getActiveArea().toFloat();
    const bool front = button.getToggleState();

    juce::Path tab;
    tab.addRoundedRectangle(area.getX() + 0.5f, area.getY() + 0.5f, area.getWidth() - 1.0f, area.getHeight(),
                            tabCorner, tabCorner, true, true, false, false);
    g.setColour(juce::Colour(front ? Palette::deepBlue : Palette::background));
    g.fillPath(tab);
    g.setColour(juce::Colour(Palette::deepBlue));
    g.strokePath(tab, juce::PathStrokeType(tabOutline));

    const auto textArea = button.getTextArea().toFloat();
    juce::TextLayout text;
    createTabTextLayout(button, textArea.getWidth(), textArea.getHeight() - tabTextDepthReduction,
                        juce::Colour(front ? Palette::text : backTabText), text);
    text.draw(g, textArea);
}

void bv_LookAndFeel::drawTabAreaBehindFrontButton(juce::TabbedButtonBar&, juce::Graphics&, int, int) {}
