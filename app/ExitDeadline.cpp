#include "app/ExitDeadline.h"

#include "platform/ProcessEnd.h"

#include <thread>

namespace app
{

namespace
{
// Said when the bound ends the process: its end had stalled, which a log should show.
constexpr std::string_view lastWords = "The process had not ended in time after its exit code was decided; "
                                       "ended now with that exit code.\n";
} // namespace

void ExitDeadline::arm(int exitCode, std::chrono::milliseconds within)
{
    std::thread(
        [exitCode, within]
        {
            std::this_thread::sleep_for(within);
            platform::endProcessNow(exitCode, lastWords);
        })
        .detach();
}

} // namespace app
