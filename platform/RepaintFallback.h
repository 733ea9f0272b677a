#pragma once

#include <cstdint>
#include <vector>

namespace platform
{

/**
    Which windows need their repaints handed on by a timer, decided from what the displays
    answered when asked to wait for their vertical blank.

    On Windows the framework hands a window's repaints to the system when the display the
    window is on reports its vertical blank. A window on a display whose wait fails, on a
    display that no output stands for (a desktop shown over Remote Desktop may have none),
    or on no display at all, keeps what it first showed. Windows elsewhere need nothing.

    PendingRepaints asks the displays where the system is at hand; the decision is plain
    logic over the answers, so it is built and tested on every system.
*/
class RepaintFallback
{
public:
    /** A display as the system names the one a window is on (Windows: its monitor); 0 for none. */
    using DisplayId = std::uintptr_t;

    struct DisplayAnswer
    {
        DisplayId display;
        bool reportsVerticalBlanks;
    };

    /** How often the timer must run. */
    enum class Pace
    {
        off,     // every window is on a display that reports its vertical blanks, and all do
        watch,   // no window needs it now, but one may move, or appear, where it would
        repaint, // some window needs its repaints handed on
    };

    /** The answers of the outputs attached to the desktop, in the system's order. */
    explicit RepaintFallback(std::vector<DisplayAnswer> displayAnswers);

    bool windowNeedsTimer(DisplayId windowDisplay) const;
    Pace paceFor(const std::vector<DisplayId>& windowDisplays) const;

private:
    std::vector<DisplayAnswer> answers;
};

} // namespace platform
