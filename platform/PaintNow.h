#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{

/**
    Puts on the screen, before returning, what the component's window has been asked to
    repaint, instead of when the message loop next comes round to it: for a window whose
    message thread is about to be held for a while. Does nothing for a component that is
    not on the desktop.

    Linux: the framework paints into the window at once but leaves the result in the
    connection's buffer until the loop next talks to the X server; it is sent on here.

    Windows: the framework hands the repaints to the system and paints through the
    window's pending WM_PAINT at once.
*/
void paintNow(juce::Component& component);

} // namespace platform
