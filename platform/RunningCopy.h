#pragma once

#include <juce_core/juce_core.h>

namespace platform
{

/**
    What a second start does for the copy that runs already (InstanceLock.h): it brings
    that copy's main window to the front, restored if it was minimised, as people expect
    from a double-click on a program that is open. The second copy then ends as before.

    Windows: done by the second copy itself, which Windows lets set the foreground window
    because the user has just started it; the running copy, in the background, may not.
    The window is the visible top-level window with the main window's title that the
    framework made (its window classes are named "JUCE_..."): another program's window of
    the same title is left alone. A copy of another user runs on another desktop, whose
    windows this one cannot see: nothing happens then. Windows may still refuse the
    foreground (the user is busy in another window since the start, or a full-screen
    program runs); the window then flashes in the taskbar instead.

    Linux: nothing; window managers decide which window comes to the front.
*/
void showRunningCopy(const juce::String& mainWindowTitle);

} // namespace platform
