// A process whose orderly end never finishes: the destructor of a static object waits for
// ever, as a library's clean-up that never returns would (a MIDI driver unloading, say).
// It says "verdict" on its standard output when its exit code is decided (so that a test
// can time the deadline from that moment, whatever the start of the process took), arms
// the exit deadline with that exit code and the bound it is given (the program's own
// without one) and returns from main; only the deadline can end it.
// usage: stalled_exit <exit code> [<bound in ms>]
#include "app/ExitDeadline.h"

#include <chrono>
#include <cstdio>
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
    if (argc != 2 && argc != 3)
        return 2;
    const int exitCode = std::atoi(argv[1]);
    std::puts("verdict");
    std::fflush(stdout);
    if (argc == 3)
        app::ExitDeadline::arm(exitCode, std::chrono::milliseconds(std::atoi(argv[2])));
    else
        app::ExitDeadline::arm(exitCode);
    return exitCode;
}
