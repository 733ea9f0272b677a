#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace midi
{

/**
    The MIDI link to the pedal, as the downloader uses it. Not on the message bus: the
    downloader calls it directly, from its handler on the message thread and from its
    transfer thread, never from both at once.
*/
class MidiIf
{
public:
    virtual ~MidiIf() = default;

    /** Finds the pedal with this MIDI id by probing every port pair of one device (see
        PortPairing) and keeps the first that answers open; when none answers, the link
        ends up closed. Blocks 300 ms for every pair it tries. */
    virtual bool openDevice(std::uint16_t midiId) = 0;
    /** Lets go of the ports; harmless when nothing is open. */
    virtual void closeDevice() = 0;
    /** The name of the pedal's input port after a successful openDevice, else empty. */
    virtual void getDeviceName(juce::String& name) = 0;
    /** The input names of the port pairs that the last openDevice could not open, so could
        not ask: on a system where one program at a time may hold a port (Windows), those
        another program holds. Empty after a successful openDevice. */
    virtual void getDevicesInUse(juce::StringArray& names) = 0;
    /** Sends `request` and waits for a reply, checking every 10 ms at most `polls` times
        (none when `polls` is 0 or negative). On success `reply` holds every reply received
        since sending. */
    virtual bool sendAndReceive(const juce::Array<std::uint8_t>& request, juce::Array<std::uint8_t>& reply,
                                int polls) = 0;
    /** Sends one message: unchanged when it starts with F0, else framed by F0 and F7. */
    virtual bool sendSysEx(const juce::Array<std::uint8_t>& message) = 0;
    /** True, once, when the pedal has reported the end of erasing since the last call that was true. */
    virtual bool pollEraseDone() = 0;
    /** Waits up to `timeoutMs` for the pedal to acknowledge a package. */
    virtual bool waitPackageAck(int timeoutMs) = 0;
    /**
        Whether both ports of the pair the link holds are still on the system's port lists:
        false once either has vanished (the pedal unplugged, or restarting), and when
        nothing is open. Sending cannot tell: a port that has vanished swallows what is sent
        to it without an error. Each call lists the system's ports once in each direction,
        so it is for a caller that looks between steps, not in a tight loop.
    */
    virtual bool isDevicePresent() = 0;
    /** Whether the pedal the link holds answered its probe with the mark of the project's
        simulated pedals (protocol::carriesSimulatedPedalMark): false for a real pedal, which
        sends no such mark, and when nothing is open. */
    virtual bool isSimulatedPedal() = 0;
    /** Hands `listener` every change of the system's port lists, as Ports::watchChanges
        does: the pedal may have been plugged in or pulled. An empty one ends the watching;
        once that call returns, the listener before is not running. */
    virtual void watchPorts(std::function<void()> listener) = 0;
    virtual std::uint8_t getDeviceId() = 0;
    virtual std::uint8_t getModelId() = 0;
};

} // namespace midi
