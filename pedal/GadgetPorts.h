#pragma once

#include "pedal/QueuedPorts.h"

#include <memory>

namespace pedal
{

/**
    A device's port pair as a USB-MIDI device, the way the real pedal reaches the host:
    a USB gadget of the kernel's (configfs, one MIDI function) plugged into the software
    USB controller `dummy_udc.0`, so that the host side of the same kernel enumerates it
    with its class driver and names its ports after the gadget's product string ("KV48
    boot" gives the sequencer client "KV48 boot" with the port "KV48 boot MIDI 1").

    Linux only, and only where the gadget modules can be loaded: `dummy_hcd`,
    `libcomposite` and `usb_f_midi` loaded, configfs mounted at /sys/kernel/config, and
    root. Meant for a test machine of its own (the virtual machine of tests/vm): the
    gadget's function adds a port pair of its own ("f_midi") to the same machine's MIDI
    system, which a real device does not.

    present() sets the product string to the name and plugs the device in (binds it);
    withdraw() pulls it out (unbinds it), as the pedal leaves the bus when it restarts or
    its cable is pulled; a present() after it plugs it in again.

    Threads as QueuedPorts has them. receive() of the device runs on a reading thread of
    this object's, stamped with the time its first byte arrived.
*/
class GadgetPorts final : public QueuedPorts
{
public:
    /** The listener hears `failed`, with what went wrong, when the gadget cannot be made
        or plugged in. */
    explicit GadgetPorts(Listener listener = {});
    /** Pulls the device out and removes the gadget. */
    ~GadgetPorts() override;

private:
    juce::String open(const juce::String& name) override;
    void start() override;
    void close() override;
    void write(const juce::MidiMessage& message) override;

    /** The gadget in configfs and its gadget-side MIDI device, with the thread that
        reads from it. */
    class Device;
    std::unique_ptr<Device> device;
};

} // namespace pedal
