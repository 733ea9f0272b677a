#include "platform/ProcessEnd.h"

#include <unistd.h>

namespace platform
{

void endProcessNow(int exitCode, std::string_view lastWords)
{
    // Nothing is left to do about a write that fails.
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, lastWords.data(), lastWords.size());
    ::_exit(exitCode);
}

} // namespace platform
