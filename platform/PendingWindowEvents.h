#pragma once

#include <memory>

namespace platform
{

/**
    Makes sure every event the desktop sends the program's windows reaches the framework
    promptly. Create it on the message thread once the framework is connected to its
    display; without a display it does nothing.

    Linux: hands on the X events that wait unread in the X library's queue. The framework
    reads its X connection only when the connection's socket has data. A request that
    waits for the server's reply reads every event that arrived meanwhile into the
    library's queue, and such requests run all the time: the framework asks for the mouse
    position while a tooltip window exists, and it waits for its drawing to complete. An
    event read that way stays in the queue until some other event arrives on the socket,
    which on a quiet desktop may be never: a window manager's request to close the window
    was seen to wait there, and the program did not close. This has the X library report
    the end of every request; one that leaves events in the queue wakes the message
    thread, which lets the framework handle them. Nothing runs while nothing is asked of
    the server, so an idle program stays asleep. The display's after-function set before
    this exists keeps being called after it.

    Windows: nothing to do; the framework's loop takes every message from the thread's
    own queue.
*/
class PendingWindowEvents
{
public:
    PendingWindowEvents();
    ~PendingWindowEvents();

    PendingWindowEvents(const PendingWindowEvents&) = delete;
    PendingWindowEvents& operator=(const PendingWindowEvents&) = delete;

private:
    /** What watches the desktop's events. */
    class Watch;
    std::unique_ptr<Watch> watch;
};

} // namespace platform
