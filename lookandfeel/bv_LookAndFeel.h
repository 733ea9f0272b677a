#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The updater's dark blue-grey style, for every window and control of the program.

    The constructor fills the framework's colour table with the updater's colour scheme;
    the overrides below replace the drawing of text buttons, labels, the progress bar, the
    document-window title bar and its buttons, popup-menu backgrounds, combo boxes, sliders
    and tab buttons, so that any such control drawn under it matches the updater's palette.
    Everything else keeps LookAndFeel_V3's drawing, fed by the scheme.

    Install an instance as the framework-wide default before building the components that
    should draw with it; the framework tells the windows already on the desktop itself. No
    font is set: text uses the framework's default sans-serif typeface. Every operation
    draws only into the Graphics it is handed and changes no state, of the look-and-feel
    or of the component. Message thread only, like all painting.
*/
class bv_LookAndFeel : public juce::LookAndFeel_V3
{
public:
    /** The updater's palette, as ARGB values. */
    struct Palette
    {
        /** Darkest blue: the windows' own background. */
        static constexpr juce::uint32 background = 0xff0e222c;
        static constexpr juce::uint32 deepBlue = 0xff16323f;
        static constexpr juce::uint32 accentBlue = 0xff2a657b;
        static constexpr juce::uint32 slate = 0xff445b65;
        static constexpr juce::uint32 grey = 0xff595c5d;
        static constexpr juce::uint32 midGrey = 0xff999999;
        /** Light grey: the ordinary text colour. */
        static constexpr juce::uint32 text = 0xffcfcfcf;
        static constexpr juce::uint32 brightText = 0xffe2e2e2;
    };

    class GlassWindowButton;

    bv_LookAndFeel();
    ~bv_LookAndFeel() override;

    /**
        A text button's rounded body in fixed colours, whatever colour it is handed and
        whether or not it is enabled: square corners where it is connected to a neighbour,
        a thicker outline under the mouse. Toggling buttons show grey for off and light
        grey for on. A button with the keyboard focus has a thin mid-grey ring inside its
        body, 3 pixels in from its edge. A button one pixel wide or high gets no body.
    */
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool isMouseOverButton, bool isButtonDown) override;

    /**
        The caption, light grey; a toggling button's in its own on/off text colours. A
        disabled button's caption is at half its alpha.
    */
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                        bool isButtonDown) override;

    /** A flat, square, darkest-blue rectangle. */
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;

    /**
        A rounded body without outline and a small wedge in the lower right corner of the
        button area; darkest blue and light grey, or slate and deep blue when disabled.
        The box's text is the framework's label, placed as the base places it.
    */
    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;

    /** Background, fitted text and outline; a disabled label's text and outline faded. */
    void drawLabel(juce::Graphics& g, juce::Label& label) override;

    /** The track, then the thumb, through their own operations; nothing else. */
    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                          juce::Slider& slider) override;

    /**
        A thin rounded track in the slider's track colour, the same along its whole length
        whatever the value: corners of 2 across a horizontal track, of 5 along a vertical one.
    */
    void drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                    juce::Slider& slider) override;

    /**
        A white glass knob for the one- and three-value styles, white glass pointers for
        the two- and three-value styles' limits; thinner outlines when disabled.
    */
    void drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;

    /**
        A ring in two colours, the value part in the slider's fill colour made opaque and
        the remaining part in darkest blue, each with round caps at its ends, and a round
        knob at the value. Angles run clockwise from twelve o'clock.
    */
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    /** A flat grey bar with the window's name centred in bold, shortened to fit. */
    void drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                    int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                    bool drawTitleTextOnLeft) override;

    /**
        A new GlassWindowButton for DocumentWindow::closeButton (a cross),
        minimiseButton (a bar) or maximiseButton (a plus, and the full-screen shape while
        its toggle state is on), owned by the caller; null for any other type.
    */
    juce::Button* createDocumentWindowButton(int buttonType) override;

    /**
        A tab with rounded top corners and upright text, whichever side the tab bar is on;
        the front tab in deep blue with light grey text, the others darker.
    */
    void drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                       bool isMouseDown) override;

    /** Nothing: the area behind the front tab keeps what its parent painted. */
    void drawTabAreaBehindFrontButton(juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h) override;

    /**
        Black, filled from the left in accent blue for a progress of 0 to 1; for any other
        value, accent-blue stripes that move one pixel to the left every 15 ms. The text,
        if any, centred on top. The colours are fixed: the bar's colour ids are not read.
    */
    void drawProgressBar(juce::Graphics& g, juce::ProgressBar& progressBar, int width, int height,
                         double progress, const juce::String& textToShow) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(bv_LookAndFeel)
};

/**
    A title-bar button: a grey disc, lighter towards the bottom, with a black symbol. It is
    faint at rest, brighter under the mouse, brightest pressed, and half as bright again
    when disabled. The symbol shown is the toggled shape while the button's toggle state
    is on, the normal shape otherwise; both are in any units, scaled to fit the disc's
    square less 2 pixels on each side. Clicks, hovering and the toggle state are the
    framework's.
*/
class bv_LookAndFeel::GlassWindowButton : public juce::Button
{
public:
    /** The name is also the button's text. The shapes are copied. */
    GlassWindowButton(const juce::String& name, const juce::Path& normalShape,
                      const juce::Path& toggledShape);
    ~GlassWindowButton() override;

    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                     bool shouldDrawButtonAsDown) override;

private:
    const juce::Path normalShape;
    const juce::Path toggledShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GlassWindowButton)
};
