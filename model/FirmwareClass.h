#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/**
    A firmware image and the facts reported about it: the pedal's product name, the
    version text and the SVN number by which the firmware is recognised.

    The image is the plain concatenation of complete System Exclusive messages; the object
    never owns or frees it. A bare FirmwareBaseClass carries no image at all.
*/
class FirmwareBaseClass
{
public:
    FirmwareBaseClass(const juce::String& productName, const juce::String& version, int svnNumber);
    virtual ~FirmwareBaseClass();

    /** First byte of the image; null when there is none. */
    virtual const std::uint8_t* getData() const;
    /** Length of the image in bytes (the low 32 bits of the stored size). */
    virtual int getSize() const;
    virtual juce::String getProductName() const;
    virtual void setProductName(const juce::String& name);
    virtual juce::String getVersion() const;
    virtual int getSVNNumber() const;
    /**
        True when the image is one made for tests rather than the pedal's firmware, so
        that nobody takes a build that carries it for a release. A bare one carries none.
    */
    virtual bool isTestImage() const;
    /** A spare value for the image's owner; nothing in the updater reads it. */
    virtual void setExtraValue(int value);
    virtual int getExtraValue() const;

protected:
    const std::uint8_t* data = nullptr;
    std::int64_t size = 0;

private:
    juce::String productName;
    juce::String version;
    int svnNumber;
    int extraValue = 0;
};

/** The image compiled into the program, for the KV48 pedal. */
class FirmwareClass : public FirmwareBaseClass
{
public:
    FirmwareClass();

    bool isTestImage() const override;

    static constexpr const char* product = "KV48";
    static constexpr const char* firmwareVersion = "1.0.8";
    static constexpr int firmwareSvnNumber = 0x10023001;
};
