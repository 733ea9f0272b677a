#include "app/WindowProtocols.h"

#include <X11/Xlib.h>

namespace
{
const char* const protocolNames[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING",
                                     "_MOTIF_WM_HINTS"};

_XDisplay* openDisplay()
{
    // The framework uses Xlib from several threads and turns its locking on before its
    // own connection; Xlib wants that before the process's first connection, which this
    // is. Older libX11 releases do not do it by themselves.
    XInitThreads();
    return XOpenDisplay(nullptr);
}
} // namespace

WindowProtocols::WindowProtocols() : display(openDisplay())
{
    if (display == nullptr)
        return;

    for (const auto* name : protocolNames)
        XInternAtom(display, name, False);
    XSync(display, False);
}

WindowProtocols::~WindowProtocols()
{
    if (display != nullptr)
        XCloseDisplay(display);
}
