#include "messages/Messages.h"

namespace message
{

NextPackageResponse::NextPackageResponse(std::uint32_t index, std::uint32_t count,
                                         const juce::Array<std::uint8_t>& bytes)
    : BaseMessage(code), packageIndex(index), packageCount(count), data(bytes)
{
}

bool NextPackageResponse::equals(const BaseMessage& other) const
{
    if (other.type != type)
        return false;

    const auto& that = static_cast<const NextPackageResponse&>(other);
    return that.packageIndex == packageIndex && that.packageCount == packageCount && that.data == data;
}

bool ProgressUpdate::equals(const BaseMessage& other) const
{
    return other.type == type && static_cast<const ProgressUpdate&>(other).progress == progress;
}

bool SVNUpdate::equals(const BaseMessage& other) const
{
    if (other.type != type)
        return false;

    const auto& that = static_cast<const SVNUpdate&>(other);
    return that.svnNumber == svnNumber && that.source == source;
}

bool DeviceFound::equals(const BaseMessage& other) const
{
    return other.type == type && static_cast<const DeviceFound&>(other).deviceName == deviceName;
}

bool DevicesInUse::equals(const BaseMessage& other) const
{
    return other.type == type && static_cast<const DevicesInUse&>(other).deviceNames == deviceNames;
}

bool UpdateStatus::equals(const BaseMessage& other) const
{
    return other.type == type && static_cast<const UpdateStatus&>(other).status == status;
}

} // namespace message
