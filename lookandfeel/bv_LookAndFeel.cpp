#include "lookandfeel/bv_LookAndFeel.h"

#include <utility>

namespace
{

using Palette = bv_LookAndFeel::Palette;

// The colour scheme, set in this order. The text-button colours are a cyan that no push
// button shows (their drawing uses fixed colours); only toggling buttons' captions do.
// The progress-bar colours are not drawn either, but an opaque background makes the
// framework treat progress bars as opaque, which their black fill honours.
const std::pair<int, juce::uint32> colourScheme[] = {
    {juce::Slider::thumbColourId, 0xffffffff},
    {juce::Slider::trackColourId, Palette::text},
    {juce::Slider::textBoxOutlineColourId, 0xff808080},
    {juce::Slider::rotarySliderFillColourId, Palette::text},
    {juce::ComboBox::backgroundColourId, Palette::text},
    {juce::ComboBox::outlineColourId, Palette::midGrey},
    {juce::ComboBox::textColourId, Palette::text},
    {juce::ComboBox::arrowColourId, Palette::text},
    {juce::HyperlinkButton::textColourId, 0xffb2b2b2},
    {juce::PopupMenu::backgroundColourId, Palette::background},
    {juce::PopupMenu::textColourId, Palette::text},
    {juce::PopupMenu::highlightedBackgroundColourId, Palette::slate},
    {juce::TextEditor::backgroundColourId, Palette::midGrey},
    {juce::TextEditor::textColourId, 0xff333333},
    {juce::TextEditor::outlineColourId, Palette::midGrey},
    {juce::TextEditor::focusedOutlineColourId, 0x00000000},
    {juce::TextEditor::highlightColourId, Palette::text},
    {juce::TextEditor::highlightedTextColourId, Palette::deepBlue},
    {juce::DrawableButton::textColourOnId, 0xffffffff},
    {juce::DrawableButton::textColourId, 0xff000000},
    {juce::TextButton::buttonColourId, 0xff00ffff},
    {juce::TextButton::textColourOffId, 0xff00ffff},
    {juce::TextButton::textColourOnId, 0xff00ffff},
    {juce::AlertWindow::backgroundColourId, Palette::grey},
    {juce::AlertWindow::textColourId, Palette::text},
    {juce::Label::textColourId, Palette::text},
    {juce::Label::textWhenEditingColourId, Palette::text},
    {juce::Label::backgroundWhenEditingColourId, Palette::deepBlue},
    {juce::ProgressBar::backgroundColourId, Palette::text},
    {juce::ProgressBar::foregroundColourId, Palette::text},
    {juce::ScrollBar::thumbColourId, Palette::deepBlue},
    {juce::ListBox::backgroundColourId, Palette::background},
};

// Text buttons: the body's corners are this share of its shorter side; the outline
// thickens under the mouse.
constexpr float buttonCornerShare = 0.15f;
constexpr float buttonOutline = 1.2f;
constexpr float buttonOutlineUnderMouse = 1.7f;
// A disabled button's caption fades to this.
constexpr float disabledTextAlpha = 0.5f;
// The keyboard focus: a thin ring inside the body, clear of the outline and the caption,
// on the middle of a pixel so that its straight runs cover whole pixels.
constexpr float focusRingInset = 3.5f;
constexpr float focusRingThickness = 1.0f;

// A disabled label's text and outline keep this share of their alpha.
constexpr float disabledLabelAlpha = 0.248f;

// Progress bar: stripes one period of twice the bar's height, moving a pixel every 15 ms,
// drawn at 85 % opacity; the text is 0.6 of the bar's height.
constexpr int stripeStepMs = 15;
constexpr float stripeOpacity = 0.85f;
constexpr float progressTextShare = 0.6f;

// Title bar: the title's bold font is this share of the bar's height; its colour
// contrasts with the window's background, more so while the window is active.
constexpr float titleFontShare = 0.65f;
constexpr float titleContrastActive = 0.7f;
constexpr float titleContrastInactive = 0.4f;
constexpr float iconOpacityInactive = 0.6f;

bool isTogglingButton(const juce::Button& button)
{
    return button.getClickingTogglesState();
}

} // namespace

bv_LookAndFeel::bv_LookAndFeel()
{
    for (const auto& [id, argb] : colourScheme)
        setColour(id, juce::Colour(argb));
}

bv_LookAndFeel::~bv_LookAndFeel() = default;

void bv_LookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                          bool isMouseOverButton, bool)
{
    const auto width = static_cast<float>(button.getWidth()) - 1.0f;
    const auto height = static_cast<float>(button.getHeight()) - 1.0f;
    if (width <= 0.0f || height <= 0.0f)
        return;

    const auto cornerSize = buttonCornerShare * juce::jmin(width, height);
    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop();
    const bool bottom = button.isConnectedOnBottom();

    juce::Path outline;
    outline.addRoundedRectangle(0.5f, 0.5f, width, height, cornerSize, cornerSize, !(left || top),
                                !(right || top), !(left || bottom), !(right || bottom));

    juce::Colour fill{Palette::deepBlue};
    juce::Colour edge{Palette::accentBlue};
    if (isTogglingButton(button))
    {
        fill = juce::Colour(button.getToggleState() ? Palette::midGrey : Palette::grey);
        edge = juce::Colour(Palette::midGrey);
    }

    g.setColour(fill);
    g.fillPath(outline);
    g.setColour(edge);
    g.strokePath(outline, juce::PathStrokeType(isMouseOverButton ? buttonOutlineUnderMouse : buttonOutline));

    const auto ringWidth = width + 1.0f - 2.0f * focusRingInset;
    const auto ringHeight = height + 1.0f - 2.0f * focusRingInset;
    if (button.hasKeyboardFocus(false) && ringWidth > 0.0f && ringHeight > 0.0f)
    {
        g.setColour(juce::Colour(Palette::midGrey));
        g.drawRoundedRectangle(focusRingInset, focusRingInset, ringWidth, ringHeight,
                               buttonCornerShare * juce::jmin(ringWidth, ringHeight), focusRingThickness);
    }
}

void bv_LookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont(button, button.getHeight());
    g.setFont(font);

    const auto colour = isTogglingButton(button)
                            ? button.findColour(button.getToggleState() ? juce::TextButton::textColourOnId
                                                                        : juce::TextButton::textColourOffId)
                            : juce::Colour(Palette::text);
    g.setColour(colour.withMultipliedAlpha(button.isEnabled() ? 1.0f : disabledTextAlpha));

    // The caption keeps clear of the body's rounded ends, less so on a connected side.
    const int yIndent = juce::jmin(4, button.proportionOfHeight(0.3f));
    const int cornerSize = juce::jmin(button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = juce::roundToInt(font.getHeight() * 0.6f);
    const int leftIndent = juce::jmin(fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin(fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));

    // A button too narrow for any text has none drawn (the framework would assert on the
    // negative width, and draw nothing either).
    const int textWidth = button.getWidth() - leftIndent - rightIndent;
    if (textWidth > 0)
        g.drawFittedText(button.getButtonText(), leftIndent, yIndent, textWidth,
                         button.getHeight() - 2 * yIndent, juce::Justification::centred, 2);
}

void bv_LookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.setColour(juce::Colour(Palette::background));
    g.fillRect(0, 0, width, height);
}

void bv_LookAndFeel::drawLabel(juce::Graphics& g, juce::Label& label)
{
    g.fillAll(label.findColour(juce::Label::backgroundColourId));

    if (!label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : disabledLabelAlpha;
        const auto font = getLabelFont(label);

        g.setColour(label.findColour(juce::Label::textColourId).withMultipliedAlpha(alpha));
        g.setFont(font);

        const auto textArea = label.getBorderSize().subtractedFrom(label.getLocalBounds());
        g.drawFittedText(
            label.getText(), textArea, label.getJustificationType(),
            juce::jmax(1, static_cast<int>(static_cast<float>(textArea.getHeight()) / font.getHeight())),
            label.getMinimumHorizontalScale());

        g.setColour(label.findColour(juce::Label::outlineColourId).withMultipliedAlpha(alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour(label.findColour(juce::Label::outlineColourId));
    }

    g.drawRect(label.getLocalBounds());
}

void bv_LookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                bool drawTitleTextOnLeft)
{
    const bool active = window.isActiveWindow();

    g.fillAll(juce::Colour(Palette::grey));

    const juce::Font font(static_cast<float>(h) * titleFontShare, juce::Font::bold);
    g.setFont(font);

    int textW = font.getStringWidth(window.getName());
    int iconW = 0;
    int iconH = 0;
    if (icon != nullptr)
    {
        iconH = static_cast<int>(font.getHeight());
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }

    textW = juce::jmin(titleSpaceW, textW + iconW);
    int textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax(titleSpaceX, (w - textW) / 2);
    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (icon != nullptr)
    {
        g.setOpacity(active ? 1.0f : iconOpacityInactive);
        g.drawImageWithin(*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred,
                          false);
        textX += iconW;
        textW -= iconW;
    }

    if (window.isColourSpecified(juce::DocumentWindow::textColourId) ||
        isColourSpecified(juce::DocumentWindow::textColourId))
        g.setColour(window.findColour(juce::DocumentWindow::textColourId));
    else
        g.setColour(
            window.getBackgroundColour().contrasting(active ? titleContrastActive : titleContrastInactive));

    g.drawText(window.getName(), textX, 0, textW, h, juce::Justification::centredLeft, true);
}

void bv_LookAndFeel::drawProgressBar(juce::Graphics& g, juce::ProgressBar&, int width, int height,
                                     double progress, const juce::String& textToShow)
{
    g.setColour(juce::Colours::black);
    g.fillRect(0, 0, width, height);

    if (progress >= 0.0 && progress <= 1.0)
    {
        g.setColour(juce::Colour(Palette::accentBlue));
        g.fillRect(juce::Rectangle<float>(0.0f, 0.0f,
                                          static_cast<float>(progress) * static_cast<float>(width),
                                          static_cast<float>(height)));
    }
    else if (width > 0 && height > 0)
    {
        // Indeterminate: the framework repaints the bar by itself while its value lies
        // outside 0 to 1, and each paint places the stripes by the millisecond counter.
        const int stripeWidth = 2 * height;
        const int position =
            static_cast<int>(juce::Time::getMillisecondCounter() / stripeStepMs) % stripeWidth;
        const auto halfStripe = static_cast<float>(stripeWidth) / 2.0f;
        const auto bottom = static_cast<float>(height);

        juce::Path stripes;
        for (int x = -position; x < width + stripeWidth; x += stripeWidth)
        {
            const auto left = static_cast<float>(x);
            stripes.addQuadrilateral(left, 0.0f, left + halfStripe, 0.0f, left, bottom, left - halfStripe,
                                     bottom);
        }

        juce::Image fill(juce::Image::ARGB, width, height, true);
        juce::Graphics(fill).fillAll(juce::Colour(Palette::accentBlue));
        g.setTiledImageFill(fill, 0, 0, stripeOpacity);
        g.fillPath(stripes);
    }

    if (textToShow.isNotEmpty())
    {
        g.setColour(juce::Colour(Palette::brightText));
        g.setFont(g.getCurrentFont().withHeight(static_cast<float>(height) * progressTextShare));
        g.drawFittedText(textToShow, 0, 0, width, height, juce::Justification::centred, 0);
    }
}
