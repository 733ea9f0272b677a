#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

/**
    The pedal's System Exclusive messages.

    Frame: F0, the header 00 5C 47 dd mm (manufacturer id, then the MIDI id: device id dd
    in its high byte, model id mm in its low byte), a command byte, data bytes, F7. Every
    byte between F0 and F7 is 7-bit. Requests are built here without their frame; the link
    adds it when it sends them.

    Everything a pedal sends is outside input: nothing here reads beyond the bytes it is
    given, whatever they hold.
*/
namespace midi::protocol
{

enum Command : std::uint8_t
{
    probe = 0x00,
    probeAnswer = 0x01,
    svnNumberRequest = 0x03,
    erase = 0x51,
    firmwareData = 0x52,
    eraseDone = 0x53,
    packageAck = 0x54,
    finish = 0x55,
};

/** Header bytes (manufacturer id and MIDI id) before the command. */
constexpr int headerSize = 5;
/** Offset of the command byte in a message's System Exclusive data. */
constexpr int commandOffset = headerSize;

inline std::uint8_t deviceIdOf(std::uint16_t midiId)
{
    return static_cast<std::uint8_t>(midiId >> 8);
}

inline std::uint8_t modelIdOf(std::uint16_t midiId)
{
    return static_cast<std::uint8_t>(midiId & 0xff);
}

/** Header and command, and in the long form the suffix 00 66 77; without F0 and F7. */
juce::Array<std::uint8_t> request(std::uint16_t midiId, Command command, bool longForm);

/** `body` framed as one whole message: F0, the bytes, F7. */
juce::Array<std::uint8_t> framed(const juce::Array<std::uint8_t>& body);

/**
    What the project's simulated pedals send after the command byte of a probe answer, as
    7-bit ASCII: the real pedal sends no data bytes there, and the updater reads none to
    find a pedal, so the mark changes nothing for it but lets it tell a simulated pedal
    from a real one. Text that a pedal could not send by accident.
*/
constexpr char simulatedPedalMark[] = "QUILLEX SIMULATED PEDAL";

/** The mark's bytes, without a terminating zero: the data of a simulated pedal's probe answer. */
juce::Array<std::uint8_t> simulatedPedalMarkBytes();

/**
    Whether a probe answer's System Exclusive data (header, command, data) holds after its
    command byte exactly the simulated pedal's mark: no byte more, none less, none other.
    A negative size counts as none.
*/
bool carriesSimulatedPedalMark(const std::uint8_t* sysExData, int size);

/** What a received message means to the updater. */
enum class Incoming
{
    dropped,     // not ours, malformed, or without a command byte
    probeAnswer, // command 0x01
    eraseDone,   // command 0x53
    packageAck,  // command 0x54
    reply,       // any other command: its data belongs in the reply buffer
};

/**
    Classifies a message by its System Exclusive data (the bytes between F0 and F7).
    Accepted are messages whose first five data bytes are 00 5C 47 dd mm for `midiId`;
    one with fewer than six data bytes has no command and is dropped. A negative size
    counts as none.
*/
Incoming classify(const std::uint8_t* sysExData, int size, std::uint16_t midiId);

/**
    Undoes the 7-bit packing: groups of a head byte and up to seven data bytes, bit 6 of
    the head being bit 7 of the first data byte, and so on down to bit 0 for the seventh.
    As many bytes come out as data bytes go in.
*/
juce::Array<std::uint8_t> unpack7Bit(const std::uint8_t* packed, int size);

/**
    Reads the SVN number out of a reply buffer: skips header and command, unpacks the rest
    and reads it either as a signed little-endian 32-bit number (decimal text) or as
    ASCII text up to the first zero byte. Nothing when the buffer cannot hold an SVN
    number: shorter than header and command, or fewer than four bytes for a number.
*/
std::optional<juce::String> decodeSvnNumber(const juce::Array<std::uint8_t>& replyBuffer, bool asNumber);

} // namespace midi::protocol
