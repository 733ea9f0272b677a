// The framework's X window system and its loaded X library functions are declared only
// when this is set before its header is included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
// Runs the framework's own handler of a connection, as if the connection had data.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "platform/PendingWindowEvents.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>

namespace platform
{

namespace
{

using AfterFunction = int (*)(::Display*);

// The after-function is a plain function that the X library calls on whichever thread
// made a request, so what it needs lives here, set while a watch exists.
std::atomic<int> wakeUpDescriptor{-1};
AfterFunction chainedAfterFunction = nullptr;

// Called by the X library at the end of every request function, once the request has let
// go of the display. A request that waited for a reply has read the events that came
// before it into the queue on this very thread, so the queue's length seen here is
// current. Only the length is read: no lock, no request, nothing that could call back.
int afterEveryRequest(::Display* display)
{
    if (XQLength(display) > 0)
        eventfd_write(wakeUpDescriptor.load(), 1);
    return chainedAfterFunction != nullptr ? chainedAfterFunction(display) : 0;
}

} // namespace

class PendingWindowEvents::Watch final
{
public:
    explicit Watch(::Display* displayToWatch)
        : display(displayToWatch), wakeUp(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {
        wakeUpDescriptor = wakeUp;
        juce::LinuxEventLoop::registerFdCallback(wakeUp, [this](int) { handOnQueuedEvents(); });
        // Whatever was installed before (the library's own synchronous mode, if a debug
        // build asks for it) still runs after every request.
        chainedAfterFunction = XSetAfterFunction(display, afterEveryRequest);
        // Anything a request read before this point.
        handOnQueuedEvents();
    }

    ~Watch()
    {
        // The framework may have closed its display already at the program's end.
        if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
            windowSystem != nullptr && windowSystem->getDisplay() == display)
            XSetAfterFunction(display, chainedAfterFunction);
        juce::LinuxEventLoop::unregisterFdCallback(wakeUp);
        wakeUpDescriptor = -1;
        close(wakeUp);
    }

    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    // On the message thread, whenever a request has left events in the queue.
    void handOnQueuedEvents()
    {
        eventfd_t count;
        eventfd_read(wakeUp, &count);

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

    ::Display* const display;
    const int wakeUp;
};

PendingWindowEvents::PendingWindowEvents()
{
    if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
        if (auto* display = windowSystem->getDisplay())
            watch = std::make_unique<Watch>(display);
}

PendingWindowEvents::~PendingWindowEvents() = default;

} // namespace platform
