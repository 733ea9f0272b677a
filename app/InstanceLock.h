#pragma once

#include <juce_core/juce_core.h>

/**
    One running copy of the updater per machine, whichever users start it: two copies
    would drive one pedal at once.

    The framework's own lock cannot promise that across users. Its lock file is created
    with the first user's ownership, writable by that user alone, and for everyone else
    a file it cannot open counts as a lock held by nobody: each of their copies then runs
    as if it were the only one. This lock lives in a file of its own in the machine-wide
    temporary folder, readable by every user whatever the creator's umask, and is taken
    on a read-only descriptor, which every user can do. A file left behind by anyone is
    therefore only a file: the lock is held while, and only while, a process holds it,
    and the system lets go of it when that process ends, however it ends.

    When the lock file cannot be opened at all (someone else's file made unreadable, a
    read-only or lockless file system), the lock counts as not taken: the caller ends
    rather than risk a second copy.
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
    bool isHeld() const { return descriptor >= 0; }

    /** Where the lock of this name is kept. */
    static juce::File fileFor(const juce::String& name);

private:
    int descriptor = -1;
};
