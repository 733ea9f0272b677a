#include "pedal/SilentDevice.h"

namespace pedal
{

void SilentDevice::receive(const juce::MidiMessage& message, double timeStampMs)
{
    const auto* raw = message.getRawData();
    const std::lock_guard<std::mutex> guard(lock);
    log.push_back({{raw, raw + message.getRawDataSize()}, timeStampMs});
}

std::vector<Received> SilentDevice::received() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return log;
}

} // namespace pedal
