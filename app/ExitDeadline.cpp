#include "app/ExitDeadline.h"

#include "platform/ProcessEnd.h"

#include <thread>

namespace app
{

void ExitDeadline::arm(int exitCode, std::chrono::milliseconds within)
{
    std::thread(
        [exitCode, within]
        {
            std::this_thread::sleep_for(within);
            platform::endProcessNow(exitCode);
        })
        .detach();
}

} // namespace app
