#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace testing_support
{

/** A glyph that covers whole pixels, the full block: a text of it shows its colour without
    anti-aliased edges. */
inline const juce::String fullBlock = juce::String::charToString(0x2588);

/** A fresh, fully transparent ARGB image of the given size, drawn into by `draw`. */
juce::Image render(int width, int height, const std::function<void(juce::Graphics&)>& draw);

/** What `component` paints, children included, on a transparent ground. */
juce::Image snapshot(juce::Component& component);

/** The pixel at (x, y) as eight hex digits, AARRGGBB, for readable comparisons. */
std::string argbAt(const juce::Image& image, int x, int y);
std::string argb(juce::Colour colour);

/** The largest difference between the two colours over their four channels. */
int channelDistance(juce::Colour a, juce::Colour b);

/** The smallest rectangle holding every pixel for which `counts` is true; empty if none. */
juce::Rectangle<int> boundsOf(const juce::Image& image, const std::function<bool(juce::Colour)>& counts);

/** The brightest pixel of the image, by the sum of its red, green and blue. */
juce::Colour brightest(const juce::Image& image);

/** True when both images have the same size, format and pixels. */
bool samePixels(const juce::Image& a, const juce::Image& b);

/**
    The whole screen as the X server has it now, taken by ImageMagick's import, or an
    invalid image when that fails. It is kept in the test's working folder under the given
    name, to be looked at when a test fails. Blocks the calling thread until it is taken.
*/
juce::Image screenshot(const juce::String& fileName);

} // namespace testing_support
