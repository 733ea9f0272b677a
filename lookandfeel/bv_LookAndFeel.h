#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The updater's dark blue-grey style, for every window and control of the program.

    The constructor fills the framework's colour table with the updater's colour scheme;
    the overrides below replace the drawing of text buttons, labels, the progress bar, the
    document-window title bar and popup-menu backgrounds. The title-bar buttons, combo
    boxes, sliders and tab buttons are declared here but still drawn as LookAndFeel_V3
    draws them. Everything else keeps LookAndFeel_V3's drawing, fed by the scheme.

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

    bv_LookAndFeel();
    ~bv_LookAndFeel() override;

    /**
        A text button's rounded body in fixed colours, whatever colour it is handed and
        whether or not it is enabled: square corners where it is connected to a neighbour,
        a thicker outline under the mouse. Toggling buttons show grey for off and light
        grey for on. A button one pixel wide or high gets no body.
    */
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool isMouseOverButton, bool isButtonDown) override;

    /** The caption, light grey; a toggling button's in its own on/off text colours. */
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                        bool isButtonDown) override;

    /** A flat, square, darkest-blue rectangle. */
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;

    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;

    /** Background, fitted text and outline; a disabled label's text and outline faded. */
    void drawLabel(juce::Graphics& g, juce::Label& label) override;

    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                          juce::Slider& slider) override;

    void drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                    juce::Slider& slider) override;

    void drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;

    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    /** A flat grey bar with the window's name centred in bold, shortened to fit. */
    void drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                    int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                    bool drawTitleTextOnLeft) override;

    juce::Button* createDocumentWindowButton(int buttonType) override;

    void drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                       bool isMouseDown) override;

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
