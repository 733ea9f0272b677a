#pragma once

#include <juce_core/juce_core.h>

namespace midi
{

/**
    Whether an input port and an output port belong to the same device, told from their
    names as the operating system presents them.

    Equal names always pair: a system that names a device's two ports alike (ALSA through
    the framework, Wine, a USB-MIDI device's first port on Windows) needs nothing more. Windows decorates
   names in ways that can make one device's input and output differ:
    - a device's further ports are "MIDIIN2 (name)" and "MIDIOUT2 (name)": the same name
      and port number pair, and a port never pairs with another port number;
    - a name is cut at 31 characters, its decoration included, so that an output may lose
      one character more than its input, and the closing bracket with it: a name that
      reaches the limit pairs with a name it begins;
    - Windows MIDI Services may append the jacks' names, which commonly end in the port's
      direction ("KV48 boot In", "KV48 boot Out"): a last word naming a direction is not
      part of the device's name.
    Everything else is: devices that Windows tells apart ("2- KV48 boot" beside "KV48
    boot") never pair with each other. Ports that cannot be told apart pair, all of them,
    and the probe's answer decides which pair is the pedal.

    Names on other systems carry none of these decorations, so the rule holds everywhere.
*/
class PortPairing
{
public:
    static bool sameDevice(const juce::String& inputName, const juce::String& outputName);

    /** Windows keeps a port's name in 32 characters, its terminator included. */
    static constexpr int longestName = 31;
};

} // namespace midi
