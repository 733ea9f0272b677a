#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace platform
{

/**
    Tells the system, while the pedal is being written, that the user's session must not
    end now, and why: a log-off, a restart or a restart for the system's updates would
    cut the firmware write short and leave the pedal half written.

    The object stands for the reason only. Refusing is the application's own answer when
    the session's end is asked of it (Application::systemRequestedQuit); once the object
    is gone, the next such request ends the program at once.

    Windows: the session's end is asked of each top-level window of the program
    (WM_QUERYENDSESSION), which the framework hands to systemRequestedQuit and refuses
    unless the application has quit by the time that returns. The reason is registered
    with ShutdownBlockReasonCreate on the given window and shown by Windows beside the
    program's name on the screen where the user may still end the session anyway; a
    forced end (the user's choice there, or a critical one) asks nothing and ends the
    program. The window must be on the desktop when the object is made.

    Linux: nothing. The session's end reaches a program as SIGTERM (QuitRequests.h),
    which asks no program whether it may.
*/
class SessionEndBlock
{
public:
    SessionEndBlock(const juce::Component& window, const juce::String& reason);
    ~SessionEndBlock();

    SessionEndBlock(const SessionEndBlock&) = delete;
    SessionEndBlock& operator=(const SessionEndBlock&) = delete;

    /** The words the user sees for a session's end held off during an update. */
    static constexpr const char* updateReason =
        "Firmware update in progress: do not turn off the computer or unplug the pedal";

private:
    /** The reason as the system holds it. */
    struct Registration;
    std::unique_ptr<Registration> registration;
};

} // namespace platform
