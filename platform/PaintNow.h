#pragma once

namespace platform
{

/**
    Puts on the screen, before returning, what the program's windows have been asked to
    repaint, instead of when the message loop next comes round to it: for a message
    thread that is about to be held for a while, during which no window would change.
    Call it on the message thread. Does nothing while the program has no window, and then
    does not connect to a display either.

    Linux: the framework paints into a window at once but leaves the result in the
    connection's buffer until the loop next talks to the X server; it is sent on here.

    Windows: the framework hands the repaints to the system and paints through each
    window's pending WM_PAINT at once.
*/
void paintNow();

} // namespace platform
