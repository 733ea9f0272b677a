// The port thread of the pedal's pairs on the operating system's ports, on a pair whose
// opening the test holds up: what it says about a pair withdrawn while it was being
// opened, which a script waiting for the pair must not take for one that is there.
#include "pedal/QueuedPorts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using Change = pedal::QueuedPorts::Change;

namespace
{

constexpr auto bound = std::chrono::seconds(5);

/** Records what the port thread did and said; open() waits until the test lets it end. */
class HeldUpPorts final : public pedal::QueuedPorts
{
public:
    HeldUpPorts()
        : QueuedPorts(
              [this](Change change, const juce::String& text)
              {
                  record(change == Change::appeared    ? "appeared " + text
                         : change == Change::vanished  ? "vanished " + text
                         : change == Change::withdrawn ? "withdrawn " + text
                                                       : "failed " + text);
              })
    {
    }

    ~HeldUpPorts() override
    {
        letOpeningEnd();
        stop();
    }

    /** Waits, bounded, until an opening has begun. */
    bool openingBegun()
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, bound, [this] { return opening; });
    }

    void letOpeningEnd()
    {
        const std::lock_guard<std::mutex> guard(lock);
        openingHeld = false;
        changed.notify_all();
    }

    /** Waits, bounded, until the port thread has said `count` things; all it said. */
    std::vector<juce::String> saidAfter(std::size_t count)
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait_for(guard, bound, [this, count] { return said.size() >= count; });
        return said;
    }

    std::vector<juce::String> operations()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return done;
    }

private:
    juce::String open(const juce::String& name) override
    {
        std::unique_lock<std::mutex> guard(lock);
        done.push_back("open " + name);
        opening = true;
        changed.notify_all();
        changed.wait(guard, [this] { return !openingHeld; });
        opening = false;
        return {};
    }

    void start() override { note("start"); }
    void close() override { note("close"); }
    void write(const juce::MidiMessage&) override { note("write"); }

    void note(const juce::String& operation)
    {
        const std::lock_guard<std::mutex> guard(lock);
        done.push_back(operation);
    }

    void record(const juce::String& line)
    {
        const std::lock_guard<std::mutex> guard(lock);
        said.push_back(line);
        changed.notify_all();
    }

    std::mutex lock;
    std::condition_variable changed;
    bool openingHeld = true;
    bool opening = false;
    std::vector<juce::String> done;
    std::vector<juce::String> said;
};

struct NoDevice final : pedal::Receiver
{
    void receive(const juce::MidiMessage&, double) override {}
};

} // namespace

TEST(QueuedPorts, APairWithdrawnWhileBeingOpenedIsNeverSaidToHaveAppeared)
{
    NoDevice device;
    HeldUpPorts ports;

    ports.present("KV48 boot", device);
    ASSERT_TRUE(ports.openingBegun());
    ports.withdraw();
    ports.letOpeningEnd();
    ports.send(juce::MidiMessage::noteOn(1, 60, 1.0f));

    // The next pair, presented after the withdrawal, is there: by then the port thread has
    // dealt with everything asked before it.
    ports.present("KV48", device);
    EXPECT_EQ(ports.saidAfter(2), (std::vector<juce::String>{"withdrawn KV48 boot", "appeared KV48"}));
    EXPECT_EQ(ports.operations(),
              (std::vector<juce::String>{"open KV48 boot", "close", "open KV48", "start"}));
}
