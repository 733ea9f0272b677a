#include "midi/SysExProtocol.h"

#include <algorithm>

namespace midi::protocol
{

namespace
{
constexpr std::uint8_t startOfExclusive = 0xf0;
constexpr std::uint8_t endOfExclusive = 0xf7;
constexpr std::uint8_t manufacturerId[] = {0x00, 0x5c, 0x47};
constexpr std::uint8_t longFormSuffix[] = {0x00, 0x66, 0x77};

constexpr int packGroupSize = 8; // one head byte and up to seven data bytes
constexpr int svnNumberBytes = 4;

juce::Array<std::uint8_t> header(std::uint16_t midiId)
{
    juce::Array<std::uint8_t> bytes(manufacturerId, static_cast<int>(std::size(manufacturerId)));
    bytes.add(deviceIdOf(midiId));
    bytes.add(modelIdOf(midiId));
    return bytes;
}
} // namespace

juce::Array<std::uint8_t> request(std::uint16_t midiId, Command command, bool longForm)
{
    auto bytes = header(midiId);
    bytes.add(command);
    if (longForm)
        bytes.addArray(longFormSuffix, static_cast<int>(std::size(longFormSuffix)));
    return bytes;
}

juce::Array<std::uint8_t> framed(const juce::Array<std::uint8_t>& body)
{
    juce::Array<std::uint8_t> message{startOfExclusive};
    message.addArray(body);
    message.add(endOfExclusive);
    return message;
}

juce::Array<std::uint8_t> simulatedPedalMarkBytes()
{
    // The mark is plain ASCII, so every byte is a 7-bit data byte as it stands.
    return juce::Array<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(simulatedPedalMark),
                                     static_cast<int>(std::size(simulatedPedalMark)) - 1);
}

bool carriesSimulatedPedalMark(const std::uint8_t* sysExData, int size)
{
    const auto mark = simulatedPedalMarkBytes();
    const auto markOffset = commandOffset + 1;
    return size == markOffset + mark.size() && std::equal(mark.begin(), mark.end(), sysExData + markOffset);
}

Incoming classify(const std::uint8_t* sysExData, int size, std::uint16_t midiId)
{
    if (size <= commandOffset)
        return Incoming::dropped;

    const auto expected = header(midiId);
    if (!std::equal(expected.begin(), expected.end(), sysExData))
        return Incoming::dropped;

    switch (sysExData[commandOffset])
    {
    case probeAnswer:
        return Incoming::probeAnswer;
    case eraseDone:
        return Incoming::eraseDone;
    case packageAck:
        return Incoming::packageAck;
    default:
        return Incoming::reply;
    }
}

juce::Array<std::uint8_t> unpack7Bit(const std::uint8_t* packed, int size)
{
    juce::Array<std::uint8_t> bytes;

    for (int group = 0; group < size; group += packGroupSize)
    {
        const auto head = packed[group];
        const auto dataBytes = std::min(packGroupSize - 1, size - group - 1);

        for (int i = 0; i < dataBytes; ++i)
        {
            const bool highBit = (head >> (6 - i)) & 1;
            bytes.add(static_cast<std::uint8_t>(packed[group + 1 + i] | (highBit ? 0x80 : 0x00)));
        }
    }

    return bytes;
}

std::optional<juce::String> decodeSvnNumber(const juce::Array<std::uint8_t>& replyBuffer, bool asNumber)
{
    const auto skipped = commandOffset + 1;
    if (replyBuffer.size() < skipped)
        return std::nullopt;

    const auto bytes = unpack7Bit(replyBuffer.begin() + skipped, replyBuffer.size() - skipped);

    if (asNumber)
    {
        if (bytes.size() < svnNumberBytes)
            return std::nullopt;

        std::uint32_t value = 0;
        for (int i = svnNumberBytes - 1; i >= 0; --i)
            value = (value << 8) | bytes[i];
        return juce::String(static_cast<std::int32_t>(value));
    }

    juce::String text;
    for (const auto byte : bytes)
    {
        if (byte == 0)
            break;
        text += juce::String::charToString(static_cast<juce::juce_wchar>(byte));
    }
    return text;
}

} // namespace midi::protocol
