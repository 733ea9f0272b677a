#pragma once

#include <chrono>

namespace app
{

/**
    A bound on the time the process takes to end once its exit code is decided.

    After the verdict the framework shuts down, the components and the static objects are
    destroyed and the system unloads its libraries, a MIDI driver among them. Should any
    of these steps stall, a script waiting for the exit code would wait for ever with the
    verdict already made. Once armed, the deadline ends the process with the exit code it
    was given (platform/ProcessEnd.h) if the process still runs when the bound is up,
    saying so on the standard error output; a process that ends in time never notices it.

    Arm it once, when the exit code is final. The clock runs on a thread of its own that
    is never waited for.
*/
class ExitDeadline
{
public:
    /** Far above what an orderly end takes, even with the transfer thread's own bound. */
    static constexpr std::chrono::milliseconds bound{5000};

    static void arm(int exitCode, std::chrono::milliseconds within = bound);
};

} // namespace app
