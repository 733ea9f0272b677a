#include "platform/MidiPortWatch.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace platform
{

namespace
{
constexpr std::chrono::milliseconds lookInterval{500};
} // namespace

struct MidiPortWatch::Watching
{
    // The first count is taken here, on the caller's thread: it loads the system's MIDI
    // drivers, which under Wine must not happen on a thread of ours while the program
    // lists its ports (the listing then found no device at all).
    explicit Watching(std::function<void()> onChangeToUse)
        : onChange(std::move(onChangeToUse)), counts(deviceCounts()), thread([this] { run(); })
    {
    }

    ~Watching()
    {
        {
            const std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        stopRequested.notify_all();
        thread.join();
    }

    static std::pair<UINT, UINT> deviceCounts() { return {midiInGetNumDevs(), midiOutGetNumDevs()}; }

    void run()
    {
        std::unique_lock<std::mutex> guard(lock);
        while (!stopRequested.wait_for(guard, lookInterval, [this] { return stopping; }))
        {
            const auto now = deviceCounts();
            if (now != counts)
            {
                counts = now;
                onChange();
            }
        }
    }

    const std::function<void()> onChange;
    std::mutex lock;
    std::condition_variable stopRequested;
    bool stopping = false;
    // The thread's alone once it runs.
    std::pair<UINT, UINT> counts;
    std::thread thread;
};

MidiPortWatch::MidiPortWatch(std::function<void()> onChange)
    : watching(std::make_unique<Watching>(std::move(onChange)))
{
}

MidiPortWatch::~MidiPortWatch() = default;

} // namespace platform
