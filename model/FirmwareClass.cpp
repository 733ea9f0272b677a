#include "model/FirmwareClass.h"

#include "model/EmbeddedImage.h"

FirmwareBaseClass::FirmwareBaseClass(const juce::String& productNameToUse, const juce::String& versionToUse,
                                     int svnNumberToUse)
    : productName(productNameToUse), version(versionToUse), svnNumber(svnNumberToUse)
{
}

FirmwareBaseClass::~FirmwareBaseClass() = default;

const std::uint8_t* FirmwareBaseClass::getData() const
{
    return data;
}

int FirmwareBaseClass::getSize() const
{
    return static_cast<int>(static_cast<std::uint32_t>(size));
}

juce::String FirmwareBaseClass::getProductName() const
{
    return productName;
}

void FirmwareBaseClass::setProductName(const juce::String& name)
{
    productName = name;
}

juce::String FirmwareBaseClass::getVersion() const
{
    return version;
}

int FirmwareBaseClass::getSVNNumber() const
{
    return svnNumber;
}

bool FirmwareBaseClass::isTestImage() const
{
    return false;
}

void FirmwareBaseClass::setExtraValue(int value)
{
    extraValue = value;
}

int FirmwareBaseClass::getExtraValue() const
{
    return extraValue;
}

FirmwareClass::FirmwareClass() : FirmwareBaseClass(product, firmwareVersion, firmwareSvnNumber)
{
    data = model::embedded::image;
    size = static_cast<std::int64_t>(model::embedded::imageSize);
}

bool FirmwareClass::isTestImage() const
{
    return model::embedded::isTestImage;
}
