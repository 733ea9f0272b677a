#pragma once

#include <functional>

namespace platform
{

/**
    The system's requests to stop the program that reach it outside its windows. While an
    object of this class exists, such a request no longer ends the process on the spot: it
    becomes one call of the given function on the message thread, inside the framework's
    dispatch loop, so that it can take the close button's way through the program and an
    interrupted update is reported as a failure.

    Linux: the signals SIGINT (Ctrl-C in a terminal) and SIGTERM (a service manager, a
    script's timeout, the session ending). It replaces the framework's own SIGINT handling,
    which would quit without asking the program.

    Windows: Ctrl-C, Ctrl-Break and the closing of the console the program was started
    from, and the close message that `taskkill` (without /F) posts to every top-level
    window of the program, the framework's hidden message window among them (which would
    otherwise be destroyed by it, leaving the program deaf). The main window's own close
    message and the session's end reach the application through the framework already.

    A second request from a terminal (a signal, a console event) after the first does not
    wait for the program's answer: it ends the process at once (a person pressing Ctrl-C
    twice means it).

    Only one may exist at a time; the previous handling comes back when it goes.
*/
class QuitRequests
{
public:
    explicit QuitRequests(std::function<void()> onQuitRequested);
    ~QuitRequests();

    QuitRequests(const QuitRequests&) = delete;
    QuitRequests& operator=(const QuitRequests&) = delete;

private:
    std::function<void()> onQuitRequested;
    bool listening = false;
};

} // namespace platform
