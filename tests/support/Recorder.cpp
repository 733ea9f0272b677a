#include "support/Recorder.h"

namespace testing_support
{

std::vector<Delivery> DeliveryLog::to(const juce::String& recipient) const
{
    std::vector<Delivery> result;
    for (const auto& delivery : deliveries)
        if (delivery.recipient == recipient)
            result.push_back(delivery);
    return result;
}

juce::String DeliveryLog::summary() const
{
    juce::StringArray parts;
    for (const auto& delivery : deliveries)
        parts.add(delivery.recipient + ":" + juce::String(delivery.type()));
    return parts.joinIntoString(" ");
}

} // namespace testing_support
