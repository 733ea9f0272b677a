#include "app/WindowProtocols.h"

#include <X11/Xlib.h>

namespace
{
const char* const protocolNames[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING",
                                     "_MOTIF_WM_HINTS"};
}

WindowProtocols::WindowProtocols() : display(XOpenDisplay(nullptr))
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
