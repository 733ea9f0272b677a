// The title-bar buttons that bv_LookAndFeel gives a document window whose title bar the
// framework draws itself.
#include "lookandfeel/bv_LookAndFeel.h"

#include <cmath>

namespace
{

// The disc's alpha at rest, under the mouse and pressed; a disabled button keeps half.
constexpr float restAlpha = 0.55f;
constexpr float highlightedAlpha = 0.8f;
constexpr float pressedAlpha = 1.0f;
constexpr float disabledShare = 0.5f;

// The disc takes 0.9 of the button's shorter side, a margin of 0.05 around it, and runs
// from grey level 0.6 at its top to 0.9 at its bottom.
constexpr float discMargin = 0.05f;
constexpr float discShare = 0.9f;
constexpr float discTopGrey = 0.6f;
constexpr float discBottomGrey = 0.9f;

// The symbol fills the disc's square less this on every side, so the ends of the cross
// reach beyond the disc; it is black, a little fainter than the disc.
constexpr float symbolInset = 2.0f;
constexpr float symbolAlphaShare = 0.9f;

// Symbols on the unit square.
constexpr float crossThickness = 0.35f;
constexpr float barThickness = 0.25f;

/** An open square frame with a closed square over its lower right corner, outlined. */
juce::Path fullScreenShape()
{
    constexpr float side = 100.0f;
    constexpr float overlap = 45.0f;
    constexpr float strokeThickness = 30.0f;

    juce::Path shape;
    shape.startNewSubPath(overlap, side);
    shape.lineTo(0.0f, side);
    shape.lineTo(0.0f, 0.0f);
    shape.lineTo(side, 0.0f);
    shape.lineTo(side, overlap);
    shape.addRectangle(overlap, overlap, side, side);
    juce::PathStrokeType(strokeThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath(shape, shape);
    return shape;
}

} // namespace

bv_LookAndFeel::GlassWindowButton::GlassWindowButton(const juce::String& name, const juce::Path& normal,
                                                     const juce::Path& toggled)
    : juce::Button(name), normalShape(normal), toggledShape(toggled)
{
}

bv_LookAndFeel::GlassWindowButton::~GlassWindowButton() = default;

void bv_LookAndFeel::GlassWindowButton::paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                                    bool shouldDrawButtonAsDown)
{
    auto alpha = shouldDrawButtonAsHighlighted ? (shouldDrawButtonAsDown ? pressedAlpha : highlightedAlpha)
                                               : restAlpha;
    if (!isEnabled())
        alpha *= disabledShare;

    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    auto diameter = juce::jmin(width, height);
    // The offset goes down whichever side is the longer one.
    auto x = discMargin * diameter;
    auto y = std::abs(width - height) / 2.0f + discMargin * diameter;
    diameter *= discShare;

    g.setGradientFill(
        juce::ColourGradient(juce::Colour::greyLevel(discBottomGrey).withAlpha(alpha), 0.0f, y + diameter,
                             juce::Colour::greyLevel(discTopGrey).withAlpha(alpha), 0.0f, y, false));
    g.fillEllipse(x, y, diameter, diameter);

    x += symbolInset;
    y += symbolInset;
    diameter -= 2.0f * symbolInset;

    const auto& shape = getToggleState() ? toggledShape : normalShape;
    g.setColour(juce::Colours::black.withAlpha(symbolAlphaShare * alpha));
    g.fillPath(shape,
               shape.getTransformToScaleToFit(x, y, diameter, diameter, true, juce::Justification::centred));
}

juce::Button* bv_LookAndFeel::createDocumentWindowButton(int buttonType)
{
    juce::Path shape;

    switch (buttonType)
    {
    case juce::DocumentWindow::closeButton:
        shape.addLineSegment({0.0f, 0.0f, 1.0f, 1.0f}, crossThickness);
        shape.addLineSegment({1.0f, 0.0f, 0.0f, 1.0f}, crossThickness);
        return new GlassWindowButton("close", shape, shape);

    case juce::DocumentWindow::minimiseButton:
        shape.addLineSegment({0.0f, 0.5f, 1.0f, 0.5f}, barThickness);
        return new GlassWindowButton("minimise", shape, shape);

    case juce::DocumentWindow::maximiseButton:
        shape.addLineSegment({0.5f, 0.0f, 0.5f, 1.0f}, barThickness);
        shape.addLineSegment({0.0f, 0.5f, 1.0f, 0.5f}, barThickness);
        // The framework turns the maximise button on while the window is full screen.
        return new GlassWindowButton("maximise", shape, fullScreenShape());

    default:
        return nullptr;
    }
}
