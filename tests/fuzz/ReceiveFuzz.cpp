// libFuzzer target over everything the pedal's side of the link can send: each input is
// one MIDI message as it would arrive on the input thread. It goes through the link's
// receive path as the reply to an SVN number request, and the reply buffer is decoded in
// both readings, as the downloader does; classification and decoding also see the raw
// bytes directly. Any read out of bounds is a finding (built with AddressSanitizer).
#include "midi/Midi.h"
#include "midi/SysExProtocol.h"
#include "support/ScriptedPorts.h"
#include "timing/Pause.h"

#include <cstddef>
#include <cstdint>

namespace
{

constexpr std::uint16_t pedalId = 0x003c;

const std::uint8_t* currentInput = nullptr;
int currentSize = 0;

/** The far end answers the probe, and anything else with the current input. */
void answer(testing_support::ScriptedPorts& far, const juce::MidiMessage&)
{
    if (currentInput == nullptr)
        far.answerProbe(pedalId);
    else
        far.deliver(currentInput, currentSize);
}

midi::Midi& openLink()
{
    // The probe wait is a real pause; the fuzzer need not sit through it.
    const timing::Pause::ScopedSpeedUp fast(1e6);
    static midi::Midi link(false, std::make_unique<testing_support::ScriptedPorts>("fuzz", answer));
    static const bool opened = link.openDevice(pedalId);
    (void)opened;
    return link;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 4096)
        return 0;

    auto& link = openLink();
    currentInput = data;
    currentSize = static_cast<int>(size);

    juce::Array<std::uint8_t> reply;
    // No polls: the fake answers on the sending thread, so the reply is there or never comes.
    if (link.sendAndReceive(midi::protocol::request(pedalId, midi::protocol::svnNumberRequest, false), reply,
                            0))
    {
        (void)midi::protocol::decodeSvnNumber(reply, true);
        (void)midi::protocol::decodeSvnNumber(reply, false);
    }
    link.pollEraseDone();

    const juce::Array<std::uint8_t> raw(data, currentSize);
    (void)midi::protocol::classify(data, currentSize, pedalId);
    (void)midi::protocol::carriesSimulatedPedalMark(data, currentSize);
    (void)midi::protocol::decodeSvnNumber(raw, true);
    (void)midi::protocol::decodeSvnNumber(raw, false);
    return 0;
}
