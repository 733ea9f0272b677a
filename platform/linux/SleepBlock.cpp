#include "platform/SleepBlock.h"

#include <dbus/dbus.h>
#include <unistd.h>

namespace platform
{

namespace
{
// logind's manager on the system bus, and the lock it is asked for.
constexpr const char* loginService = "org.freedesktop.login1";
constexpr const char* loginObject = "/org/freedesktop/login1";
constexpr const char* loginManager = "org.freedesktop.login1.Manager";
constexpr const char* inhibitMethod = "Inhibit";
constexpr const char* lockKinds = "sleep:shutdown:idle";
// Refuses the kinds for other users and for requests that respect the locks, rather than
// only delaying them.
constexpr const char* lockMode = "block";

/** The file descriptor that stands for logind's lock, or -1 when there is none. */
int requestLock(const juce::String& who, const juce::String& why)
{
    DBusError error;
    dbus_error_init(&error);
    // A connection of its own, closed once the answer is in: the lock is the descriptor,
    // not the connection, and a shared one would stay open for the program's life.
    auto* const bus = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
    if (bus == nullptr)
    {
        dbus_error_free(&error);
        return -1;
    }
    // Left at its default, the library would end the whole program when the bus goes away.
    dbus_connection_set_exit_on_disconnect(bus, false);

    int lock = -1;
    if (auto* const request =
            dbus_message_new_method_call(loginService, loginObject, loginManager, inhibitMethod))
    {
        const auto whoText = who.toStdString(), whyText = why.toStdString();
        const char* const what = lockKinds;
        const char* const whoArgument = whoText.c_str();
        const char* const whyArgument = whyText.c_str();
        const char* const mode = lockMode;
        if (dbus_message_append_args(request, DBUS_TYPE_STRING, &what, DBUS_TYPE_STRING, &whoArgument,
                                     DBUS_TYPE_STRING, &whyArgument, DBUS_TYPE_STRING, &mode,
                                     DBUS_TYPE_INVALID))
        {
            if (auto* const reply = dbus_connection_send_with_reply_and_block(
                    bus, request, SleepBlock::inhibitTimeoutMs, &error))
            {
                // The library hands over a descriptor of the caller's own.
                if (!dbus_message_get_args(reply, &error, DBUS_TYPE_UNIX_FD, &lock, DBUS_TYPE_INVALID))
                    lock = -1;
                dbus_message_unref(reply);
            }
        }
        dbus_message_unref(request);
    }
    dbus_error_free(&error);
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return lock;
}
} // namespace

struct SleepBlock::Hold
{
    explicit Hold(int lockToHold) : lock(lockToHold) {}
    ~Hold() { ::close(lock); }

    const int lock;
};

SleepBlock::SleepBlock(const juce::String& who, const juce::String& why)
{
    const auto lock = requestLock(who, why);
    if (lock >= 0)
        hold = std::make_unique<Hold>(lock);
}

SleepBlock::~SleepBlock() = default;

bool SleepBlock::isHeld() const
{
    return hold != nullptr;
}

} // namespace platform
