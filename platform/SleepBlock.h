#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace platform
{

/**
    Keeps the computer awake and running while the pedal is being written: a suspend, a
    hibernation, a power-off or a restart, asked for by the user or by an idle timer,
    would cut the firmware write short and leave the pedal half written.

    The block holds from the object's making to its end, and ends with the process
    however it ends (the system holds it on the process's behalf). It is best effort:
    where the system offers no such block, or refuses it, the object holds nothing and
    says nothing, and the update runs as it would without it.

    Linux: an inhibitor lock of systemd-logind (or of a stand-in that offers the same
    interface on the system bus, elogind), taken with Inhibit("sleep:shutdown:idle", who,
    why, "block"). logind refuses, while it is held, the suspend and power-off requests
    of other users and those that ask to respect the locks, and shows who and why to
    whoever lists the locks; it lets some requests through by design (root's plain
    `systemctl poweroff`, the lock holder's own requests made without a terminal). The
    lock is a file descriptor that logind hands over: closing it, or the process's end,
    lets go of it. The call is made over libdbus, the bus's reference library: its
    library is on every Linux desktop, systemd or not, where sd-bus would tie the program
    to libsystemd, which desktops with elogind leave out. No system bus (a container, a
    minimal system), no logind on it, or a lock the user may not take: nothing. A logind
    that does not answer holds the caller (the message thread) for inhibitTimeoutMs at
    most.

    Windows: SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) on the thread
    that makes the object, which must be the one that ends it: the system does not go to
    sleep on its idle timer while it holds, and the state ends with the thread. A sleep
    the user asks for (the Start menu, a laptop's lid), a shutdown and a forced log-off are
    not held off by it; the session's end is held off apart (SessionEndBlock.h).
*/
class SleepBlock
{
public:
    /** Takes the block: `who` names the program to the user, `why` says what it does. */
    SleepBlock(const juce::String& who, const juce::String& why);
    ~SleepBlock();

    SleepBlock(const SleepBlock&) = delete;
    SleepBlock& operator=(const SleepBlock&) = delete;

    /** True when the system holds the block for this object. */
    bool isHeld() const;

    /** Linux: the longest wait for logind's answer to the request for the lock. */
    static constexpr int inhibitTimeoutMs = 3000;

private:
    /** The block as the system holds it. */
    struct Hold;
    std::unique_ptr<Hold> hold;
};

} // namespace platform
