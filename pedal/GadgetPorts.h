#pragma once

#include "pedal/PedalPorts.h"

#include <functional>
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

    Threads, as SystemPorts: present() and withdraw() only queue the change,
    which a thread of this object's own carries out, since the device withdraws from
    inside a delivery. receive() of the device runs on a reading thread of this object's,
    stamped with the time its first byte arrived (juce::Time::getMillisecondCounterHiRes).
    Once withdraw() has returned, no delivery is running (except the one it was called
    from) or will start for the withdrawn pair: called from any other thread it waits for
    a delivery in progress, so its caller must not hold a lock that the device's receive
    path waits for. send() writes at once on the calling
    thread while the device is plugged in and is dropped otherwise.
*/
class GadgetPorts final : public PedalPorts
{
public:
    enum class Change
    {
        appeared, // plugged in, its gadget-side MIDI device open
        vanished, // pulled out
        failed,   // the gadget could not be made or plugged in; the text says why
    };
    /** Told on the ports' own thread after each change, with the product string (or,
        when it failed, what went wrong). */
    using Listener = std::function<void(Change change, const juce::String& text)>;

    explicit GadgetPorts(Listener listener = {});
    /** Pulls the device out and removes the gadget. */
    ~GadgetPorts() override;

    void present(const juce::String& name, Receiver& receiver) override;
    void withdraw() override;
    void send(const juce::MidiMessage& message) override;

private:
    class Device;
    std::unique_ptr<Device> device;
};

} // namespace pedal
