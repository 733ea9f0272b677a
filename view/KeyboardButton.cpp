/*
 * Turns accepted key presses into queued button clicks.
 */
#include "view/KeyboardButton.h"

namespace view
{

bool KeyboardButton::keyPressed(const juce::KeyPress& key)
{
    if (!isEnabled() ||
        !(key.isKeyCode(juce::KeyPress::spaceKey) || key.isKeyCode(juce::KeyPress::returnKey)))
        return false;
    // Asynchronous: listeners hear the click later, from the message loop.
    triggerClick();
    return true;
}

} // namespace view
