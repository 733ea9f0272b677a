#include "model/FirmwareClass.h"
#include "model/Model.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

constexpr int imageSize = 321688;

Bytes toBytes(const juce::Array<std::uint8_t>& array)
{
    return Bytes(array.begin(), array.end());
}

/** Every package the model hands out, from the first to the first empty one. */
std::vector<Bytes> split(model::Model& model)
{
    std::vector<Bytes> packages;
    for (auto package = model.getNextPackage(); !package.isEmpty(); package = model.getNextPackage())
        packages.push_back(toBytes(package));
    return packages;
}

/**
    A hand-made image in a heap block of exactly its size, so that AddressSanitizer
    catches any read past its last byte.
*/
class HandMadeImage final : public FirmwareBaseClass
{
public:
    explicit HandMadeImage(const Bytes& bytes)
        : FirmwareBaseClass("Test", "0.1", 7), block(new std::uint8_t[bytes.size()])
    {
        std::copy(bytes.begin(), bytes.end(), block.get());
        data = block.get();
        size = static_cast<std::int64_t>(bytes.size());
    }

private:
    std::unique_ptr<std::uint8_t[]> block;
};

} // namespace

TEST(FirmwareClass, ReportsTheEmbeddedImageAndItsFacts)
{
    FirmwareClass firmware;

    EXPECT_EQ(firmware.getSize(), imageSize);
    EXPECT_EQ(firmware.getProductName(), "KV48");
    EXPECT_EQ(firmware.getVersion(), "1.0.8");
    EXPECT_EQ(firmware.getSVNNumber(), 268578817);
    ASSERT_NE(firmware.getData(), nullptr);
    EXPECT_EQ(firmware.getData()[0], 0xf0);
    EXPECT_EQ(firmware.getData()[imageSize - 1], 0xf7);
    // The MIDI id bytes that the model reads.
    EXPECT_EQ(firmware.getData()[4], 0x00);
    EXPECT_EQ(firmware.getData()[5], 0x3c);
}

TEST(FirmwareClass, SpareValueAndProductNameCanBeSet)
{
    FirmwareClass firmware;
    EXPECT_EQ(firmware.getExtraValue(), 0);
    firmware.setExtraValue(42);
    EXPECT_EQ(firmware.getExtraValue(), 42);
    firmware.setProductName("KV49");
    EXPECT_EQ(firmware.getProductName(), "KV49");
}

TEST(FirmwareClass, BareBaseHasNoImageAndYieldsNoPackage)
{
    FirmwareBaseClass bare("P", "V", -5);
    EXPECT_EQ(bare.getData(), nullptr);
    EXPECT_EQ(bare.getSize(), 0);
    EXPECT_EQ(bare.getSVNNumber(), -5);

    model::Model model(nullptr, &bare, true);
    EXPECT_EQ(model.getPackageCount(), 0);
    EXPECT_TRUE(model.getNextPackage().isEmpty());
    EXPECT_EQ(model.getMidiId(), 0);
    EXPECT_EQ(model.getSVNNumberText(), "-5");
}

TEST(ImageSplit, YieldsThe539MessagesInOrderAndNothingAfter)
{
    FirmwareClass firmware;
    model::Model model(nullptr, &firmware, true);
    EXPECT_EQ(model.getPackageCount(), 539);

    const auto packages = split(model);
    ASSERT_EQ(packages.size(), 539u);

    Bytes joined;
    for (std::size_t i = 0; i < packages.size(); ++i)
    {
        const auto& package = packages[i];
        const std::size_t expectedSize = i == 0 ? 9 : i == 538 ? 16 : 599;
        ASSERT_EQ(package.size(), expectedSize) << "package " << i;
        EXPECT_EQ(package.front(), 0xf0) << "package " << i;
        EXPECT_EQ(std::count(package.begin(), package.end(), 0xf7), 1) << "package " << i;
        EXPECT_EQ(package.back(), 0xf7) << "package " << i;
        EXPECT_EQ(package[6], i == 0 ? 0x51 : 0x52) << "command of package " << i;
        if (i > 0)
        {
            EXPECT_EQ(package[7], i == 538 ? 0x01 : 0x00) << "block flag of package " << i;
        }
        joined.insert(joined.end(), package.begin(), package.end());
    }

    EXPECT_EQ(joined, Bytes(firmware.getData(), firmware.getData() + firmware.getSize()));

    for (int extra = 0; extra < 3; ++extra)
        EXPECT_TRUE(model.getNextPackage().isEmpty());
}

namespace
{

struct SplitCase
{
    const char* name;
    Bytes image;
    std::vector<Bytes> packages;
};

class HandMadeSplit : public testing::TestWithParam<SplitCase>
{
};

} // namespace

TEST_P(HandMadeSplit, NeverReadsPastTheImageNorHandsOutAnUnterminatedMessage)
{
    HandMadeImage image(GetParam().image);
    model::Model model(nullptr, &image, true);

    EXPECT_EQ(model.getPackageCount(), static_cast<int>(GetParam().packages.size()));
    EXPECT_EQ(split(model), GetParam().packages);
    EXPECT_TRUE(model.getNextPackage().isEmpty()) << "stays empty";
    (void)model.getMidiId(); // must not read out of bounds either
}

INSTANTIATE_TEST_SUITE_P(
    Images, HandMadeSplit,
    testing::Values(SplitCase{"OneMessage",
                              {0xf0, 0x00, 0x5c, 0x47, 0x00, 0x3c, 0x51, 0xf7},
                              {{0xf0, 0x00, 0x5c, 0x47, 0x00, 0x3c, 0x51, 0xf7}}},
                    SplitCase{"TwoMessages",
                              {0xf0, 0x01, 0xf7, 0xf0, 0x02, 0x03, 0xf7},
                              {{0xf0, 0x01, 0xf7}, {0xf0, 0x02, 0x03, 0xf7}}},
                    SplitCase{"UnterminatedTail", {0xf0, 0x01, 0xf7, 0xf0, 0x00, 0x5c}, {{0xf0, 0x01, 0xf7}}},
                    SplitCase{"OnlyStartByte", {0xf0}, {}},
                    SplitCase{"NoEndByteAtAll", {0xf0, 0x00, 0x5c, 0x47, 0x00, 0x3c, 0x52}, {}},
                    SplitCase{"OnlyEndByte", {0xf7}, {{0xf7}}}),
    [](const auto& info) { return std::string(info.param.name); });
