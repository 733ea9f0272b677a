#pragma once

namespace platform
{

/**
    Keeps the system MIDI library's own error lines off standard error: a machine without
    a MIDI system simply has no ports, which the window already says.

    Linux: the ALSA library reports its failures there, among them the missing sequencer
    of a machine without MIDI ("open /dev/snd/seq failed"). Windows: its MIDI functions
    report through their results only, so there is nothing to do.
*/
void quietenMidiSystem();

} // namespace platform
