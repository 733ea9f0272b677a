#pragma once

#include <functional>
#include <memory>

namespace platform
{

/**
    Tells when the system's MIDI port lists may have changed: a device's ports appeared,
    vanished or were renamed. It costs nothing while nothing changes, so that a program
    can find a device whenever it is plugged in without listing the ports over and over.

    The callback runs on a thread of the watch's own, once or more per change (a device
    that appears brings several events); it must be quick and thread-safe. Only ports
    that other programs can connect to, the ones a port list shows, count: the ports a
    program makes to talk to a device it opened (this process's own among them) and the
    sequencer clients made only to list the ports come and go with every look, and
    reporting them would start another look, for ever. Destroying the watch stops it:
    once the destructor has returned, the callback is not running and will not run.

    Linux: the ALSA sequencer's announce port, whose port start, exit and change events
    the watch's thread waits for; it keeps the connectable ports it has seen, so that a
    port's exit counts only when that port was one of them. Windows: a look at the number of MIDI input and
    output devices twice a second, the one change the system's MIDI API lets a program see
    without a window of its own; a device that leaves while another arrives between two
    looks is missed. Where there is no MIDI system, nothing is ever reported.
*/
class MidiPortWatch
{
public:
    explicit MidiPortWatch(std::function<void()> onChange);
    ~MidiPortWatch();

    MidiPortWatch(const MidiPortWatch&) = delete;
    MidiPortWatch& operator=(const MidiPortWatch&) = delete;

private:
    struct Watching;
    std::unique_ptr<Watching> watching;
};

} // namespace platform
