#pragma once

#include <functional>

namespace testing_support
{

/**
    Runs the real JUCE message loop on the test's thread, always for a bounded time.

    runUntil() is for what must happen; settle() is for what must not: it lets every
    chain of posts of fewer than `rounds` hops run to its end, which FIFO delivery makes
    a deterministic point to look at the recorders.
*/
class MessageLoop
{
public:
    /** Dispatches messages until `condition` holds; false when `timeoutMs` ran out first. */
    static bool runUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

    /** Dispatches until everything posted so far, and what that posts in turn, is handled. */
    static void settle(int rounds = 6);
};

} // namespace testing_support
