#include "platform/WindowProtocols.h"

namespace platform
{

// The system closes a window by sending it a message, which the framework handles: the
// desktop needs nothing registered beforehand.
struct WindowProtocols::Connection
{
};

WindowProtocols::WindowProtocols() = default;
WindowProtocols::~WindowProtocols() = default;

} // namespace platform
