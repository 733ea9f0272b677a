#pragma once

#include <juce_core/juce_core.h>

namespace timing
{

/**
    Every deliberate pause of the program goes through here: the pedal's pace, answer
    windows, polling intervals. Durations stay named constants of the components that
    use them and are given in real milliseconds.

    The program runs at real time. Tests and benchmarks may speed the whole schedule up
    by one common factor (ScopedSpeedUp), so that an update that takes the pedal about
    80 s runs through the very same code in a few seconds. A scaled pause never drops
    below 1 ms, so that a poll still yields to the thread it is waiting for.

    On a juce::Thread every pause ends early once the thread has been asked to exit:
    closing the program never waits for a step of the transfer to run out.
*/
class Pause
{
public:
    /**
        Sleeps for `milliseconds`. Returns false, at once or as soon as it happens, when
        the calling juce::Thread has been asked to exit; true otherwise.
    */
    static bool sleep(int milliseconds);

    /**
        Waits up to `milliseconds` for `event`. True when it was signalled (the signal is
        consumed); false on time-out or, on a juce::Thread, on an exit request.
    */
    static bool wait(const juce::WaitableEvent& event, int milliseconds);

    /** The duration a pause of `milliseconds` really takes at the current speed. */
    static int scaled(int milliseconds);

    /** Divides every pause by `factor` while it exists; tests and benchmarks only. */
    class ScopedSpeedUp
    {
    public:
        explicit ScopedSpeedUp(double factor);
        ~ScopedSpeedUp();

        ScopedSpeedUp(const ScopedSpeedUp&) = delete;
        ScopedSpeedUp& operator=(const ScopedSpeedUp&) = delete;

    private:
        const double previous;
    };
};

} // namespace timing
