#pragma once

#include <memory>

namespace platform
{

/**
    Makes sure the program's windows show what they are asked to repaint. Create it on the
    message thread once the framework is connected to its display.

    Windows: the framework collects each window's repaints and hands them to the system
    when the display the window is on reports its vertical blank, which a thread per
    display waits for through DXGI. Where the display cannot report it (Wine answers "not
    implemented"; remote and some virtual displays may too), or the window is on a display
    that no output stands for, the repaints are never handed on, and the window keeps what
    it first showed: the progress bar and the status line stop moving while the update
    runs. So the displays are asked at start and again whenever they change, and each
    window is judged by the display it is on (RepaintFallback): a timer hands on the
    repaints of the windows that need it at the usual 60 Hz, looks a few times a second
    for a window moving where it would need it while some display fails, and stops where
    every window is well served.

    Linux: nothing to do; the framework repaints from a timer of its own.
*/
class PendingRepaints
{
public:
    PendingRepaints();
    ~PendingRepaints();

    PendingRepaints(const PendingRepaints&) = delete;
    PendingRepaints& operator=(const PendingRepaints&) = delete;

private:
    /** What hands the repaints on, where the framework cannot. */
    class Pacer;
    std::unique_ptr<Pacer> pacer;
};

} // namespace platform
