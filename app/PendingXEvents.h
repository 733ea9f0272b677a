#pragma once

#include <juce_events/juce_events.h>

/**
    Hands on to the framework the X events that wait unread in the X library's queue.

    The framework reads its X connection only when the connection's socket has data. A
    request that waits for the server's reply reads every event that arrived meanwhile into
    the library's queue, and such requests run all the time: the framework asks for the
    mouse position ten times a second while a tooltip window exists, and it waits for its
    drawing to complete. An event read that way stays in the queue until some other event
    arrives on the socket, which on a quiet desktop may be never: a window manager's
    request to close the window was seen to wait there, and the program did not close.

    This looks at the queue on a short timer and lets the framework handle what it holds.
    Create it on the message thread once the framework is connected to its display;
    without a display it does nothing.
*/
class PendingXEvents : private juce::Timer
{
public:
    PendingXEvents();

    PendingXEvents(const PendingXEvents&) = delete;
    PendingXEvents& operator=(const PendingXEvents&) = delete;

    /** How long an event may wait in the queue at most. */
    static constexpr int checkIntervalMs = 50;

private:
    void timerCallback() override;
};
