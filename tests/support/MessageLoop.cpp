#include "support/MessageLoop.h"

#include "messages/Listener.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace testing_support
{

namespace
{
constexpr int sliceMs = 1;

// Receives the marker messages of settle().
class Marker final : public juce::MessageListener
{
public:
    void handleMessage(const juce::Message&) override { ++handled; }
    int handled = 0;
};
} // namespace

bool MessageLoop::runUntil(const std::function<bool()>& condition, int timeoutMs)
{
    auto* manager = juce::MessageManager::getInstance();
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        manager->runDispatchLoopUntil(sliceMs);
    }

    return true;
}

void MessageLoop::settle(int rounds)
{
    Marker marker;

    for (int round = 1; round <= rounds; ++round)
    {
        marker.postMessage(new juce::Message());
        runUntil([&] { return marker.handled == round; });
    }
}

} // namespace testing_support
