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

    Linux: a name in the abstract namespace of Unix sockets ("\0" followed by the lock's
    name and ".instance"), bound by a socket that never listens. The kernel lets go of
    the name the moment the process holding it ends, however it ends, and no file stands
    for it: there is nothing in /var/tmp or anywhere else that another user could plant,
    make unreadable, own or replace with a link or a FIFO, and nothing that outlives the
    copy. Binding cannot block. A bind that fails because the name is in use
    (EADDRINUSE) means another copy runs. Any other failure (no socket to be had because
    the process or the system is out of descriptors or memory, a security policy that
    refuses the bind) counts as not taken: it tells nothing about whether another copy
    runs, and two copies driving one pedal can ruin its update, while a copy that ends
    with -1 can simply be started again; such failures are the system's state or its
    administrator's policy, never something another user leaves behind. What it cannot
    prevent: a process of another user that is running and binds the same name first
    (any local user may) keeps every copy out for as long as it runs, as a copy of that
    user would, and no longer. The namespace belongs to the network namespace: a
    container with its own network namespace is a machine of its own, with a lock of
    its own.

    Windows: a named mutex in the machine-wide (Global) namespace, which lives exactly as
    long as a process has it open.

    When the lock cannot be reached at all (another user's mutex that this user may not
    open, a socket refused as above), it counts as not taken: the caller ends rather than
    risk a second copy.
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
