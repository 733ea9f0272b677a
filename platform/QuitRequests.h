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

    Windows: what reaches the program depends on how it is built.
    - Both builds: the close message that `taskkill` (without /F) posts to every
      top-level window of the program, the framework's hidden message window among them
      (which would otherwise be destroyed by it, leaving the program deaf). The main
      window's own close message reaches the application through the framework already,
      and so does the session's end (log-off, restart), which Windows asks of the
      windows of every program, console or not, once it has loaded the system's window
      library (Application.h, SessionEndBlock.h).
    - A GUI build (quillex.exe and quillex-simulated.exe as shipped and tested): nothing
      else. It has no console: Ctrl-C in the console that started it never reaches it.
    - A console build: Ctrl-C and Ctrl-Break in its console, and the closing of that
      console. Windows ends the process as soon as the handler of the closing returns,
      or about 5 s after the closing, whichever comes first; the handler therefore holds
      the closing, without returning, until the program has ended by itself with its
      verdict. Windows sends a program with windows no console log-off or shut-down
      events.

    A second request from a terminal (a signal, Ctrl-C or Ctrl-Break) after the first does
    not wait for the program's answer: it ends the process at once (a person pressing
    Ctrl-C twice means it).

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
