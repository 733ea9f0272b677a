#include "platform/PendingWindowEvents.h"

namespace platform
{

// The framework's loop takes every message from the thread's own queue, where the system
// puts them: nothing waits anywhere else.
class PendingWindowEvents::Watch
{
};

PendingWindowEvents::PendingWindowEvents() = default;
PendingWindowEvents::~PendingWindowEvents() = default;

} // namespace platform
