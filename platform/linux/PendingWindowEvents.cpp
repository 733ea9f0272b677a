// The framework's X window system and its loaded X library functions are declared only
// when this is set before its header is included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
// Runs the framework's own handler of a connection, as if the connection had data.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "platform/PendingWindowEvents.h"

namespace platform
{

namespace
{
// How long an event may wait in the queue at most.
constexpr int checkIntervalMs = 50;
} // namespace

class PendingWindowEvents::Watch final : private juce::Timer
{
public:
    Watch() { startTimer(checkIntervalMs); }

private:
    void timerCallback() override
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
        if (display == nullptr)
            return;

        auto& x = *juce::X11Symbols::getInstance();
        const auto waiting = [&]
        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            // Only what is in the queue already: this neither reads the socket nor waits.
            return x.xEventsQueued(display, QueuedAlready) > 0;
        }();

        if (waiting)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(x.xConnectionNumber(display));
    }
};

PendingWindowEvents::PendingWindowEvents() : watch(std::make_unique<Watch>()) {}
PendingWindowEvents::~PendingWindowEvents() = default;

} // namespace platform
