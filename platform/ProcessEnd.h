#pragma once

#include <string_view>

namespace platform
{

/**
    Ends the calling process at once with the given exit code, from any thread, running
    nothing more: no destructors of static objects, no handlers registered for the exit,
    no clean-up of the system's libraries. Meant for a process whose verdict is already
    in and whose orderly end has stalled (app/ExitDeadline.h). `lastWords` goes to the
    standard error output first, as one write to the system's handle: the C library's
    streams may be locked by the very step that stalled.

    Linux: _exit.

    Windows: TerminateProcess on the process itself. ExitProcess would not do: it detaches
    every loaded library in turn under the loader's lock, the step a driver that never
    returns from its detach stalls.
*/
[[noreturn]] void endProcessNow(int exitCode, std::string_view lastWords);

} // namespace platform
