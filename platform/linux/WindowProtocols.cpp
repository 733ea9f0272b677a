#include "platform/WindowProtocols.h"

#include <X11/Xlib.h>

namespace platform
{

namespace
{
const char* const protocolNames[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING",
                                     "_MOTIF_WM_HINTS"};
} // namespace

struct WindowProtocols::Connection
{
    explicit Connection(Display* displayToClose) : display(displayToClose) {}
    ~Connection() { XCloseDisplay(display); }

    Display* const display;
};

WindowProtocols::WindowProtocols()
{
    // The framework uses Xlib from several threads and turns its locking on before its
    // own connection; Xlib wants that before the process's first connection, which this
    // is. Older libX11 releases do not do it by themselves.
    XInitThreads();
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    connection = std::make_unique<Connection>(display);

    for (const auto* name : protocolNames)
        XInternAtom(display, name, False);
    XSync(display, False);
}

WindowProtocols::~WindowProtocols() = default;

} // namespace platform
