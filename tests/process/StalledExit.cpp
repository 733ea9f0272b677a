// A process whose orderly end never finishes: the destructor of a static object waits for
// ever, as a library's clean-up that never returns would (a MIDI driver unloading, say).
// It arms the exit deadline with the exit code and the bound it is given and returns
// from main; only the deadline can end it.
// usage: stalled_exit <exit code> <bound in ms>
#include "app/ExitDeadline.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
struct NeverEnds
{
    ~NeverEnds()
    {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
};

NeverEnds stallsTheEnd;
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int exitCode = std::atoi(argv[1]);
    app::ExitDeadline::arm(exitCode, std::chrono::milliseconds(std::atoi(argv[2])));
    return exitCode;
}
