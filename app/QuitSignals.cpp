#include "app/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace
{
constexpr std::array<int, 2> quitSignals{SIGINT, SIGTERM};

// The handler may only do what is safe inside a signal handler: write one byte to a pipe
// whose other end the message thread watches.
int writeEnd = -1;
std::array<struct sigaction, quitSignals.size()> previousActions{};

extern "C" void noteQuitSignal(int)
{
    const auto savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}
} // namespace

QuitSignals::QuitSignals(std::function<void()> onQuitRequestedToCall)
    : onQuitRequested(std::move(onQuitRequestedToCall))
{
    jassert(writeEnd < 0);

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // without a pipe the signals keep their usual effect
    readEnd = ends[0];
    writeEnd = ends[1];

    juce::LinuxEventLoop::registerFdCallback(readEnd, [this](int) { drain(); });

    struct sigaction action = {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < quitSignals.size(); ++i)
        sigaction(quitSignals[i], &action, &previousActions[i]);
}

QuitSignals::~QuitSignals()
{
    if (readEnd < 0)
        return;

    for (std::size_t i = 0; i < quitSignals.size(); ++i)
        sigaction(quitSignals[i], &previousActions[i], nullptr);
    juce::LinuxEventLoop::unregisterFdCallback(readEnd);
    ::close(writeEnd);
    ::close(readEnd);
    writeEnd = -1;
}

void QuitSignals::drain()
{
    // Several signals in a row ask for the same thing: one call answers them all.
    char bytes[16];
    bool requested = false;
    while (::read(readEnd, bytes, sizeof(bytes)) > 0)
        requested = true;

    if (requested)
        onQuitRequested();
}
