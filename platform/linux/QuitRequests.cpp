#include "platform/QuitRequests.h"

#include <juce_events/juce_events.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace platform
{

namespace
{
constexpr std::array<int, 2> quitSignals{SIGINT, SIGTERM};

// The handler may only do what is safe inside a signal handler: write one byte to a pipe
// whose other end the message thread watches. The pipe is made once and stays open for
// the life of the process, since a handler may still be running on another thread when
// the object goes: a descriptor it reads can then never have been closed, or reused for
// something else.
std::atomic<int> writeEnd{-1};
int readEnd = -1;
// Set by the first signal: a second one means the person really wants the program gone.
std::atomic<bool> quitRequested{false};
std::array<struct sigaction, quitSignals.size()> previousActions{};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read and written by a signal handler");

extern "C" void noteQuitSignal(int signalNumber)
{
    if (quitRequested.exchange(true))
    {
        // The second request is not asked politely again: the program ends at once, by
        // the signal itself, which no one can mistake for a successful run.
        ::signal(signalNumber, SIG_DFL);
        ::raise(signalNumber);
        return;
    }

    const auto savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(writeEnd.load(), &byte, 1);
    errno = savedErrno;
}

bool openPipeOnce()
{
    if (readEnd >= 0)
        return true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    readEnd = ends[0];
    writeEnd = ends[1];
    return true;
}

void drain(const std::function<void()>& onQuitRequested)
{
    // Only the first signal writes (a second ends the process); reading to the end keeps
    // the pipe empty for the next object.
    char bytes[16];
    bool requested = false;
    while (::read(readEnd, bytes, sizeof(bytes)) > 0)
        requested = true;

    if (requested)
        onQuitRequested();
}
} // namespace

QuitRequests::QuitRequests(std::function<void()> onQuitRequestedToCall)
    : onQuitRequested(std::move(onQuitRequestedToCall))
{
    if (!openPipeOnce())
        return; // without a pipe the signals keep their usual effect
    listening = true;
    quitRequested = false;

    juce::LinuxEventLoop::registerFdCallback(readEnd, [this](int) { drain(onQuitRequested); });

    struct sigaction action = {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < quitSignals.size(); ++i)
        sigaction(quitSignals[i], &action, &previousActions[i]);
}

QuitRequests::~QuitRequests()
{
    if (!listening)
        return;

    for (std::size_t i = 0; i < quitSignals.size(); ++i)
        sigaction(quitSignals[i], &previousActions[i], nullptr);
    juce::LinuxEventLoop::unregisterFdCallback(readEnd);
}

} // namespace platform
