// Runs one whole automatic update at the pedal's real pace against the simulated pedal,
// on the framework's own dispatch loop as the program runs it, and prints one figure a
// line:
//   ratio             wall time from the erase message to the program's close after the
//                     verdict, divided by the schedule's floor (40 x 500 ms erase wait +
//                     538 x 100 ms pace + 2 s of reconnection)
//   max_extra_gap_ms  the largest gap between data packages beyond the 100 ms pace
//   p99_extra_gap_ms  the 99th percentile of that
//   cpu_s             CPU time the whole process used (user + system)
//   peak_rss_mb       the process's peak resident memory
// Exits with 1 when the update did not succeed.
#include "downloader/Downloader.h"
#include "messages/Messages.h"
#include "midi/SysExProtocol.h"
#include "pedal/HeadlessUpdater.h"
#include "support/TestApplication.h"

#include <juce_events/juce_events.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

constexpr int dataPackages = 538;
constexpr double reconnectionMs = 2.0 * downloader::Downloader::reconnectPauseMs;

/** Remembers only whether the controller reported success. */
class VerdictView final : public view::ViewInterface
{
public:
    explicit VerdictView(controller::ControllerIF* controller) : ViewInterface(controller) {}
    void handle(message::BaseMessage& message) override
    {
        if (message.type == message::Code::textMessage &&
            static_cast<const message::TextMessage&>(message).text == controller::Controller::successText)
            succeeded = true;
    }
    bool succeeded = false;
};

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5)];
}

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}

} // namespace

int main()
{
    // A standalone program whose application object is made here, as in the tests.
    juce::JUCEApplicationBase::createInstance = &noApplication;
    const juce::ScopedJuceInitialiser_GUI framework;
    testing_support::TestApplication application(true);
    VerdictView* view = nullptr;
    pedal::HeadlessUpdater updater(
        [&view](controller::ControllerIF* controller)
        {
            auto made = std::make_unique<VerdictView>(controller);
            view = made.get();
            return made;
        },
        {});

    updater.start();
    juce::MessageManager::getInstance()->runDispatchLoop();
    const auto closedAtMs = juce::Time::getMillisecondCounterHiRes();

    if (!view->succeeded)
    {
        std::fprintf(stderr, "the update did not succeed\n");
        return 1;
    }

    std::vector<double> times;
    for (const auto& received :
         updater.pedal().receivedWithCommand({midi::protocol::erase, midi::protocol::firmwareData}))
        times.push_back(received.timeStampMs);

    const double pace = downloader::Downloader::automaticPaceMs;
    const double floorMs = downloader::Downloader::erasePasses * downloader::Downloader::erasePassMs +
                           dataPackages * pace + reconnectionMs;

    std::vector<double> extraGaps;
    for (std::size_t i = 2; i < times.size(); ++i)
        extraGaps.push_back(times[i] - times[i - 1] - pace);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    std::printf("ratio %.4f\n", (closedAtMs - times.front()) / floorMs);
    std::printf("max_extra_gap_ms %.3f\n", *std::max_element(extraGaps.begin(), extraGaps.end()));
    std::printf("p99_extra_gap_ms %.3f\n", percentile(extraGaps, 0.99));
    std::printf("cpu_s %.3f\n", seconds(usage.ru_utime) + seconds(usage.ru_stime));
    std::printf("peak_rss_mb %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
