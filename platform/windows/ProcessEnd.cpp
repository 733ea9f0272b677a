#include "platform/ProcessEnd.h"

#include <windows.h>

namespace platform
{

void endProcessNow(int exitCode, std::string_view lastWords)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), lastWords.data(), static_cast<DWORD>(lastWords.size()),
              &written, nullptr);
    // The same number the process would have handed to the system on its own: -1 reads
    // as 0xFFFFFFFF to a Windows caller, as after a normal return.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
    // Terminating oneself does not return; should it ever, nothing else may run either.
    for (;;)
        Sleep(INFINITE);
}

} // namespace platform
