#include "platform/ProcessEnd.h"

#include <unistd.h>

namespace platform
{

void endProcessNow(int exitCode)
{
    ::_exit(exitCode);
}

} // namespace platform
