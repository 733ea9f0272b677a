#include "platform/MidiPortWatch.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <thread>
#include <vector>

namespace platform
{

namespace
{
constexpr const char* clientName = "Quillex port watch";
constexpr const char* portName = "announcements";

bool changesPortLists(const snd_seq_event_t& event)
{
    switch (event.type)
    {
    case SND_SEQ_EVENT_CLIENT_START:
    case SND_SEQ_EVENT_CLIENT_EXIT:
    case SND_SEQ_EVENT_PORT_START:
    case SND_SEQ_EVENT_PORT_EXIT:
    case SND_SEQ_EVENT_PORT_CHANGE:
        return true;
    default:
        return false;
    }
}
} // namespace

struct MidiPortWatch::Watching
{
    explicit Watching(std::function<void()> onChangeToUse) : onChange(std::move(onChangeToUse))
    {
        if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0)
        {
            sequencer = nullptr;
            return;
        }
        snd_seq_set_client_name(sequencer, clientName);
        // Writable by the system client only, through our own subscription: no subscribe
        // capability, so that no program lists it among the MIDI devices.
        const int port = snd_seq_create_simple_port(sequencer, portName,
                                                    SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                    SND_SEQ_PORT_TYPE_APPLICATION);
        stopEvent = eventfd(0, EFD_CLOEXEC);
        if (port < 0 || stopEvent < 0 ||
            snd_seq_connect_from(sequencer, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0)
            return;
        thread = std::thread([this] { run(); });
    }

    ~Watching()
    {
        if (thread.joinable())
        {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = write(stopEvent, &one, sizeof one);
            thread.join();
        }
        if (stopEvent >= 0)
            close(stopEvent);
        if (sequencer != nullptr)
            snd_seq_close(sequencer);
    }

    void run()
    {
        const int sequencerFds = snd_seq_poll_descriptors_count(sequencer, POLLIN);
        std::vector<pollfd> fds(static_cast<std::size_t>(sequencerFds) + 1);
        snd_seq_poll_descriptors(sequencer, fds.data(), static_cast<unsigned>(sequencerFds), POLLIN);
        fds.back() = {stopEvent, POLLIN, 0};

        for (;;)
        {
            if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                return;
            if (fds.back().revents != 0)
                return;
            if (drainEvents())
                onChange();
        }
    }

    /** Takes every waiting event; true when one of them may have changed the port lists. */
    bool drainEvents()
    {
        bool changed = false;
        for (;;)
        {
            snd_seq_event_t* event = nullptr;
            const int result = snd_seq_event_input(sequencer, &event);
            // Events lost to a full queue may have been any.
            if (result == -ENOSPC)
                changed = true;
            else if (result < 0 || event == nullptr)
                return changed;
            else if (changesPortLists(*event) && !isOwnClient(event->data.addr.client))
                changed = true;
        }
    }

    /** Whether the client is one of this process's: the framework's, which makes a port for
        every port it opens, or this watch's. A client that has exited cannot be asked, and
        counts as another's. */
    bool isOwnClient(int client) const
    {
        snd_seq_client_info_t* info = nullptr;
        snd_seq_client_info_alloca(&info);
        return snd_seq_get_any_client_info(sequencer, client, info) >= 0 &&
               snd_seq_client_info_get_pid(info) == getpid();
    }

    const std::function<void()> onChange;
    snd_seq_t* sequencer = nullptr;
    int stopEvent = -1;
    std::thread thread;
};

MidiPortWatch::MidiPortWatch(std::function<void()> onChange)
    : watching(std::make_unique<Watching>(std::move(onChange)))
{
}

MidiPortWatch::~MidiPortWatch() = default;

} // namespace platform
