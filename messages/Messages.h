#pragma once

#include "messages/BaseMessage.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace message
{

/** A message that carries nothing but its type code. */
template <std::int32_t Code> class Signal final : public BaseMessage
{
public:
    static constexpr std::int32_t code = Code;

    Signal() : BaseMessage(Code) {}

    bool equals(const BaseMessage& other) const override { return other.type == type; }
};

/** A message whose payload is one text. */
template <std::int32_t Code> class Text final : public BaseMessage
{
public:
    static constexpr std::int32_t code = Code;

    explicit Text(const juce::String& textToCarry) : BaseMessage(Code), text(textToCarry) {}

    bool equals(const BaseMessage& other) const override
    {
        return other.type == type && static_cast<const Text&>(other).text == text;
    }

    const juce::String text;
};

/** A message whose payload is the pedal's MIDI id: device id high, model id low. */
template <std::int32_t Code> class MidiId final : public BaseMessage
{
public:
    static constexpr std::int32_t code = Code;

    explicit MidiId(std::uint16_t id) : BaseMessage(Code), midiId(id) {}

    bool equals(const BaseMessage& other) const override
    {
        return other.type == type && static_cast<const MidiId&>(other).midiId == midiId;
    }

    const std::uint16_t midiId;
};

using HelpRequest = Signal<Code::helpRequest>;
using HelpResponse = Text<Code::helpResponse>;
using CloseRequest = Signal<Code::closeRequest>;
using UpdateRequest = Signal<Code::updateRequest>;
using ProductInfoRequest = Signal<Code::productInfoRequest>;
using ProductInfoResponse = Text<Code::productInfoResponse>;
using UpdateButtonEnable = Signal<Code::updateButtonEnable>;
using UpdateButtonDisable = Signal<Code::updateButtonDisable>;
/** A status text; the panel shows it after "Status: ". */
using TextMessage = Text<Code::textMessage>;
using NextPackageRequest = Signal<Code::nextPackageRequest>;
using MidiIdRequest = Signal<Code::midiIdRequest>;
using MidiIdResponse = MidiId<Code::midiIdResponse>;
using SVNNumberRequest = Signal<Code::svnNumberRequest>;
using DeviceNotFound = Signal<Code::deviceNotFound>;
using OpenMidiDevice = MidiId<Code::openMidiDevice>;
/** The name of a pedal that answered but that the image may not go to: a real pedal, for
    a build that carries a test image. */
using DeviceRefused = Text<Code::deviceRefused>;
/** The system's MIDI port lists may have changed: a pedal may have been plugged in or
    pulled. Posted from the downloader's port watch, on the watch's thread. */
using PortsChanged = Signal<Code::portsChanged>;

/** One package of the image with its place in it; empty data past the last package. */
class NextPackageResponse final : public BaseMessage
{
public:
    static constexpr std::int32_t code = Code::nextPackageResponse;

    NextPackageResponse(std::uint32_t index, std::uint32_t count, const juce::Array<std::uint8_t>& bytes);

    bool equals(const BaseMessage& other) const override;

    const std::uint32_t packageIndex;
    const std::uint32_t packageCount;
    const juce::Array<std::uint8_t> data;
};

/** Fraction of the update done, 0.0 to 1.0. */
class ProgressUpdate final : public BaseMessage
{
public:
    static constexpr std::int32_t code = Code::progressUpdate;

    explicit ProgressUpdate(double fraction) : BaseMessage(code), progress(fraction) {}

    /** Plain floating-point equality: a progress that is not a number equals nothing. */
    bool equals(const BaseMessage& other) const override;

    const double progress;
};

/** An SVN number as decimal text, and who reported it. */
class SVNUpdate final : public BaseMessage
{
public:
    static constexpr std::int32_t code = Code::svnUpdate;

    enum Source : std::int32_t
    {
        fromDevice = 2,
        fromImage = 3,
    };

    SVNUpdate(std::int32_t reportedBy, const juce::String& number)
        : BaseMessage(code), svnNumber(number), source(reportedBy)
    {
    }

    bool equals(const BaseMessage& other) const override;

    const juce::String svnNumber;
    const std::int32_t source;
};

/** The name of the MIDI device that answered the probe. */
class DeviceFound final : public BaseMessage
{
public:
    static constexpr std::int32_t code = Code::deviceFound;

    explicit DeviceFound(const juce::String& name) : BaseMessage(code), deviceName(name) {}

    bool equals(const BaseMessage& other) const override;

    const juce::String deviceName;
};

/** No pedal answered, and these port pairs (their input names) could not be asked:
    another program holds them. */
class DevicesInUse final : public BaseMessage
{
public:
    static constexpr std::int32_t code = Code::devicesInUse;

    explicit DevicesInUse(const juce::StringArray& names) : BaseMessage(code), deviceNames(names) {}

    bool equals(const BaseMessage& other) const override;

    const juce::StringArray deviceNames;
};

/** Where the update stands; the controller turns it into a status text and a verdict. */
class UpdateStatus final : public BaseMessage
{
public:
    static constexpr std::int32_t code = Code::updateStatus;

    enum Status : std::int32_t
    {
        successful = 0,
        failed = 1,
        erasing = 2,
        writing = 3,
    };

    explicit UpdateStatus(std::int32_t value) : BaseMessage(code), status(value) {}

    bool equals(const BaseMessage& other) const override;

    const std::int32_t status;
};

} // namespace message
