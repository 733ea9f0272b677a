#pragma once

#include <memory>

namespace platform
{

/**
    Makes sure the desktop can ask the program's windows to close, and knows that they
    cannot be resized, before the framework connects to it. Keep it until the framework
    is connected. Without a display it does nothing.

    Linux: registers the names of the window-manager protocols (WM_PROTOCOLS,
    WM_DELETE_WINDOW, WM_TAKE_FOCUS, _NET_WM_PING) and of the hints through which a window
    declines resizing (_MOTIF_WM_HINTS) with the X server. The framework only looks these
    names up and never creates them: on a server where no client has created them yet (a
    desktop session whose window manager is still starting, a bare virtual server) the
    window would go without them. A window manager then answers a click on the close
    button by killing the program instead of asking it to close, which bypasses the
    controller and its verdict, and lets the user resize a window of fixed size. Holds a
    connection of its own while it exists, since a server whose last client leaves resets
    and forgets its names.

    Windows: nothing to do; the system always asks a window to close with a message.
*/
class WindowProtocols
{
public:
    WindowProtocols();
    ~WindowProtocols();

    WindowProtocols(const WindowProtocols&) = delete;
    WindowProtocols& operator=(const WindowProtocols&) = delete;

private:
    /** The connection that keeps the registered names alive. */
    struct Connection;
    std::unique_ptr<Connection> connection;
};

} // namespace platform
