#include "midi/SysExProtocol.h"

#include <gtest/gtest.h>

#include <vector>

using namespace midi::protocol;

namespace
{

using Bytes = std::vector<std::uint8_t>;

Bytes toBytes(const juce::Array<std::uint8_t>& array)
{
    return Bytes(array.begin(), array.end());
}

juce::Array<std::uint8_t> toArray(const Bytes& bytes)
{
    return juce::Array<std::uint8_t>(bytes.data(), static_cast<int>(bytes.size()));
}

constexpr std::uint16_t pedalId = 0x003c;

} // namespace

TEST(Protocol, BuildsTheRequestsInShortAndLongForm)
{
    EXPECT_EQ(toBytes(framed(request(pedalId, probe, false))),
              (Bytes{0xf0, 0x00, 0x5c, 0x47, 0x00, 0x3c, 0x00, 0xf7}));
    EXPECT_EQ(toBytes(framed(request(pedalId, probe, true))),
              (Bytes{0xf0, 0x00, 0x5c, 0x47, 0x00, 0x3c, 0x00, 0x00, 0x66, 0x77, 0xf7}));
    EXPECT_EQ(toBytes(framed({})), (Bytes{0xf0, 0xf7}));
    EXPECT_EQ(toBytes(request(pedalId, svnNumberRequest, false)),
              (Bytes{0x00, 0x5c, 0x47, 0x00, 0x3c, 0x03}));
    EXPECT_EQ(toBytes(request(pedalId, svnNumberRequest, true)),
              (Bytes{0x00, 0x5c, 0x47, 0x00, 0x3c, 0x03, 0x00, 0x66, 0x77}));
    EXPECT_EQ(toBytes(request(pedalId, finish, false)), (Bytes{0x00, 0x5c, 0x47, 0x00, 0x3c, 0x55}));
    EXPECT_EQ(toBytes(request(0x1234, probe, false)), (Bytes{0x00, 0x5c, 0x47, 0x12, 0x34, 0x00}));
}

namespace
{

struct ClassifyCase
{
    const char* name;
    Bytes sysExData; // between F0 and F7
    Incoming expected;
};

class ProtocolClassify : public testing::TestWithParam<ClassifyCase>
{
};

} // namespace

TEST_P(ProtocolClassify, AcceptsOnlyThePedalsHeaderAndReadsTheCommand)
{
    // A block of exactly the message's size: AddressSanitizer sees any read beyond it.
    const auto& data = GetParam().sysExData;
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[data.size() + 1]);
    std::copy(data.begin(), data.end(), exact.get());

    EXPECT_EQ(classify(exact.get(), static_cast<int>(data.size()), pedalId), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ProtocolClassify,
    testing::Values(
        ClassifyCase{"ProbeAnswer", {0x00, 0x5c, 0x47, 0x00, 0x3c, 0x01}, Incoming::probeAnswer},
        ClassifyCase{
            "ProbeAnswerWithData", {0x00, 0x5c, 0x47, 0x00, 0x3c, 0x01, 0x7f}, Incoming::probeAnswer},
        ClassifyCase{"EraseDone", {0x00, 0x5c, 0x47, 0x00, 0x3c, 0x53}, Incoming::eraseDone},
        ClassifyCase{"PackageAck", {0x00, 0x5c, 0x47, 0x00, 0x3c, 0x54, 0x01}, Incoming::packageAck},
        ClassifyCase{
            "SvnReply", {0x00, 0x5c, 0x47, 0x00, 0x3c, 0x04, 0x40, 0x52, 0x04, 0x00, 0x00}, Incoming::reply},
        ClassifyCase{"ReplyWithProbeCommandByte", {0x00, 0x5c, 0x47, 0x00, 0x3c, 0x00}, Incoming::reply},
        ClassifyCase{"OtherModel", {0x00, 0x5c, 0x47, 0x00, 0x3d, 0x01}, Incoming::dropped},
        ClassifyCase{"OtherDevice", {0x00, 0x5c, 0x47, 0x01, 0x3c, 0x01}, Incoming::dropped},
        ClassifyCase{"OtherMaker", {0x00, 0x20, 0x29, 0x00, 0x3c, 0x01}, Incoming::dropped},
        ClassifyCase{"HeaderWithoutCommand", {0x00, 0x5c, 0x47, 0x00, 0x3c}, Incoming::dropped},
        ClassifyCase{"CutOffHeader", {0x00, 0x5c}, Incoming::dropped},
        ClassifyCase{"Empty", {}, Incoming::dropped}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Protocol, NegativeSizeCountsAsNoData)
{
    const std::uint8_t none = 0;
    EXPECT_EQ(classify(&none, -1, pedalId), Incoming::dropped);
}

namespace
{

struct DecodeCase
{
    const char* name;
    Bytes replyBuffer;
    bool asNumber;
    std::optional<juce::String> expected;
};

class ProtocolDecode : public testing::TestWithParam<DecodeCase>
{
};

const Bytes replyHeader{0x00, 0x5c, 0x47, 0x00, 0x3c, 0x04};

Bytes reply(Bytes packed)
{
    Bytes bytes = replyHeader;
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    return bytes;
}

Bytes concatenated(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

TEST_P(ProtocolDecode, ReadsTheSvnNumberOrRefusesWhatCannotHoldOne)
{
    EXPECT_EQ(decodeSvnNumber(toArray(GetParam().replyBuffer), GetParam().asNumber), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ProtocolDecode,
    testing::Values(
        DecodeCase{"Number1234", reply({0x40, 0x52, 0x04, 0x00, 0x00}), true, juce::String("1234")},
        DecodeCase{"TextAbc", reply({0x00, 0x41, 0x42, 0x43, 0x00}), false, juce::String("ABC")},
        DecodeCase{"TextWithoutZeroRunsToTheEnd", reply({0x00, 0x41, 0x42}), false, juce::String("AB")},
        DecodeCase{"ImageNumber", reply({0x00, 0x01, 0x30, 0x02, 0x10}), true, juce::String("268578817")},
        DecodeCase{"NegativeNumber", reply({0x78, 0x7f, 0x7f, 0x7f, 0x7f}), true, juce::String("-1")},
        DecodeCase{"ExtraBytesIgnoredInNumber", reply({0x40, 0x52, 0x04, 0x00, 0x00, 0x55}), true,
                   juce::String("1234")},
        DecodeCase{"SecondGroupCarriesItsOwnHead",
                   reply({0x00, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x40, 0x42}), false,
                   juce::String("AAAAAAA") + juce::String::charToString(0xc2)},
        // Two replies collected together: the second one's header is unpacked as data.
        DecodeCase{"TwoRepliesConcatenated",
                   concatenated(reply({0x40, 0x52, 0x04, 0x00, 0x00}), reply({0x40, 0x52, 0x04, 0x00, 0x00})),
                   true, juce::String("1234")},
        DecodeCase{"HeaderAndCommandOnlyAsText", replyHeader, false, juce::String()},
        DecodeCase{"HeaderAndCommandOnlyAsNumber", replyHeader, true, std::nullopt},
        DecodeCase{"ThreeBytesAreNoNumber", reply({0x00, 0x01, 0x02, 0x03}), true, std::nullopt},
        DecodeCase{"ShorterThanHeader", Bytes{0x00, 0x5c, 0x47, 0x00, 0x3c}, true, std::nullopt},
        DecodeCase{"ShorterThanHeaderAsText", Bytes{0x00, 0x5c}, false, std::nullopt},
        DecodeCase{"Empty", Bytes{}, true, std::nullopt},
        DecodeCase{"LoneHeadByteYieldsNothing", reply({0x40}), true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Protocol, UnpacksAsManyBytesAsDataBytes)
{
    const Bytes packed{0x7f, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x01, 0x08};
    EXPECT_EQ(toBytes(unpack7Bit(packed.data(), static_cast<int>(packed.size()))),
              (Bytes{0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x08}));
}
