#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace view
{

/**
    A text button that the keyboard presses as a mouse click does: Space or Return, with
    any modifiers, clicks it while it has the keyboard focus and is enabled. Every other key
    goes on to its parents, as with any button. The framework's own buttons take Return
    only, where users of every desktop expect Space to press the focused button too.
*/
class KeyboardButton final : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    bool keyPressed(const juce::KeyPress& key) override;
};

} // namespace view
