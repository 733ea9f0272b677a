#include "timing/Pause.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace timing
{

namespace
{
std::atomic<double> speedUp{1.0};

// An exit request is noticed within this time while waiting for an event.
constexpr int exitCheckIntervalMs = 10;
} // namespace

int Pause::scaled(int milliseconds)
{
    if (milliseconds <= 0)
        return 0;

    return std::max(1, static_cast<int>(std::lround(milliseconds / speedUp.load())));
}

bool Pause::sleep(int milliseconds)
{
    const auto duration = scaled(milliseconds);
    auto* thread = juce::Thread::getCurrentThread();

    if (thread == nullptr)
    {
        juce::Thread::sleep(duration);
        return true;
    }

    // juce::Thread::stopThread() wakes a thread blocked in wait() at once.
    if (!thread->threadShouldExit())
        thread->wait(duration);

    return !thread->threadShouldExit();
}

bool Pause::wait(const juce::WaitableEvent& event, int milliseconds)
{
    auto* thread = juce::Thread::getCurrentThread();

    if (thread == nullptr)
        return event.wait(scaled(milliseconds));

    const auto deadline =
        juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(scaled(milliseconds));

    for (;;)
    {
        if (thread->threadShouldExit())
            return false;

        const auto now = juce::Time::getMillisecondCounter();
        const auto slice =
            std::min<juce::int64>(exitCheckIntervalMs, static_cast<juce::int64>(deadline) - now);

        if (event.wait(static_cast<int>(std::max<juce::int64>(0, slice))))
            return true;

        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
    }
}

Pause::ScopedSpeedUp::ScopedSpeedUp(double factor) : previous(speedUp.exchange(factor)) {}

Pause::ScopedSpeedUp::~ScopedSpeedUp()
{
    speedUp.store(previous);
}

} // namespace timing
