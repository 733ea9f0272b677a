#pragma once

#include <functional>

/**
    The system's requests to stop the program, as signals: SIGINT (Ctrl-C in a terminal)
    and SIGTERM (a service manager, a script's timeout, the session ending). While an
    object of this class exists, such a signal no longer ends the process on the spot:
    it becomes one call of the given function on the message thread, inside the
    framework's dispatch loop, so that it can take the close button's way through the
    program and an interrupted update is reported as a failure.

    A second signal after the first does not wait for the program's answer: it ends the
    process at once, by that signal (a person pressing Ctrl-C twice means it).

    Only one may exist at a time. It replaces the framework's own SIGINT handling, which
    would quit without asking the program; the previous handlers come back when it goes.
*/
class QuitSignals
{
public:
    explicit QuitSignals(std::function<void()> onQuitRequested);
    ~QuitSignals();

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void drain();

    std::function<void()> onQuitRequested;
    bool listening = false;
};
