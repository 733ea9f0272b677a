// What one look for the pedal's ports costs (midi::Midi::isDevicePresent over the
// simulated port layer), the look the transfer makes before every data block. Measured
// with few ports on the system and with many, with the pedal there (both directions
// listed) and with it gone (the first listing misses it, the second is not made). Prints
// one line for each: ports per direction, whether the pedal is there, and the median and
// 99th percentile of one look in microseconds.
// Exits with 1 when the link cannot find the pedal.
#include "midi/Midi.h"
#include "pedal/PedalRig.h"
#include "timing/Pause.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

constexpr int looks = 2000;
// A system with little on it: the pedal and one other device.
constexpr int fewOtherDevices = 1;
// A studio's worth and more: the listing that measured 6.8 ms a look in the guest.
constexpr int manyOtherDevices = 673;
// Finding the pedal probes every other device first, 300 ms each at the pedal's pace.
constexpr double searchSpeedUp = 10000.0;

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5)];
}

bool measure(int otherDevices)
{
    pedal::PedalRig::Options options;
    options.otherDevices = otherDevices;
    pedal::PedalRig rig(options);
    midi::Midi link(false, rig.system().hostPorts());
    {
        const timing::Pause::ScopedSpeedUp fast(searchSpeedUp);
        if (!link.openDevice(options.pedal.midiId))
            return false;
    }

    for (const bool present : {true, false})
    {
        if (!present)
            rig.pedal().unplug();
        std::vector<double> microseconds;
        for (int look = 0; look < looks; ++look)
        {
            const auto start = std::chrono::steady_clock::now();
            if (link.isDevicePresent() != present)
                return false;
            microseconds.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        std::printf("look_us ports %d pedal %s median %.1f p99 %.1f\n", otherDevices + 1,
                    present ? "there" : "gone", percentile(microseconds, 0.5),
                    percentile(microseconds, 0.99));
    }
    return true;
}

} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI framework;
    for (const int otherDevices : {fewOtherDevices, manyOtherDevices})
        if (!measure(otherDevices))
        {
            std::fprintf(stderr, "the link did not find the pedal among %d ports\n", otherDevices + 1);
            return 1;
        }
    return 0;
}
