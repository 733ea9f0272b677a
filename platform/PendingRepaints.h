#pragma once

#include <memory>

namespace platform
{

/**
    Makes sure the program's windows show what they are asked to repaint. Create it on the
    message thread once the framework is connected to its display.

    Windows: the framework collects each window's repaints and hands them to the system
    when the display reports its vertical blank, which a thread waits for through DXGI.
    Where the display cannot report it (Wine answers "not implemented"; remote and some
    virtual displays may too), that wait fails every time, the repaints are never handed
    on, and a window keeps what it first showed: the progress bar and the status line stop
    moving while the update runs. Checked once here; where the wait fails, a timer hands
    the repaints on at the usual 60 Hz instead. Where it works, nothing runs.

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
