#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace platform
{

/**
    One running copy of the updater per machine, whichever users start it: two copies
    would drive one pedal at once.

    The framework's own lock cannot promise that across users, so each system gets a lock
    that every user can take and that the system lets go of when the process holding it
    ends, however it ends: a left-over object of any user is never mistaken for a running
    copy.

    Linux: a lock on a file in the machine-wide temporary folder (/var/tmp), readable by
    every user whatever the creator's umask and taken on a read-only descriptor, which
    every user can do. The framework's lock file is created writable by its first user
    alone, and for everyone else a file it cannot open counts as a lock held by nobody.

    Windows: a named mutex in the machine-wide (Global) namespace, which lives exactly as
    long as a process has it open.

    When the lock cannot be reached at all (someone else's file made unreadable, another
    user's mutex that this user may not open, a read-only or lockless file system), it
    counts as not taken: the caller ends rather than risk a second copy.
*/
class InstanceLock
{
public:
    /** Tries once, without waiting, to take the lock of this name. */
    explicit InstanceLock(const juce::String& name);
    ~InstanceLock();

    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    /** True when this process holds the lock, so no other copy runs. */
    bool isHeld() const { return held != nullptr; }

private:
    /** The system's handle on the taken lock. */
    struct Held;
    std::unique_ptr<Held> held;
};

} // namespace platform
