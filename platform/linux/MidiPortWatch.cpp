#include "platform/MidiPortWatch.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace platform
{

namespace
{
constexpr const char* clientName = "Quillex port watch";
constexpr const char* portName = "announcements";

using Address = std::pair<int, int>; // client, port

// What a port list shows: ports that others may subscribe to. The ports that a program
// makes to reach a device it opened have no subscription capability (the framework's
// own, this watch's).
constexpr unsigned int listedCapabilities = SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_SUBS_WRITE;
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
        listed = listedPorts();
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

    /** Takes every waiting event; true when one of them changed the port lists. */
    bool drainEvents()
    {
        bool changed = false;
        for (;;)
        {
            snd_seq_event_t* event = nullptr;
            const int result = snd_seq_event_input(sequencer, &event);
            // Events lost to a full queue may have been any: the ports are counted anew.
            if (result == -ENOSPC)
            {
                listed = listedPorts();
                changed = true;
            }
            else if (result < 0 || event == nullptr)
                return changed;
            else
                changed = notePortEvent(*event) || changed;
        }
    }

    /** Brings the listed ports up to date with one announcement; true when they changed.
        A client's start or exit changes nothing by itself: its ports are announced one
        by one. */
    bool notePortEvent(const snd_seq_event_t& event)
    {
        const Address address{event.data.addr.client, event.data.addr.port};
        switch (event.type)
        {
        case SND_SEQ_EVENT_PORT_START:
            // A port already gone again by now was never on a list worth a look.
            return isListed(address) && listed.insert(address).second;
        case SND_SEQ_EVENT_PORT_EXIT:
            return listed.erase(address) > 0;
        case SND_SEQ_EVENT_PORT_CHANGE:
        {
            // Renamed, or made connectable or not: a change when it is or was listed.
            const bool was = listed.erase(address) > 0;
            const bool is = isListed(address);
            if (is)
                listed.insert(address);
            return was || is;
        }
        default:
            return false;
        }
    }

    bool isListed(const Address& address) const
    {
        snd_seq_port_info_t* info = nullptr;
        snd_seq_port_info_alloca(&info);
        return snd_seq_get_any_port_info(sequencer, address.first, address.second, info) >= 0 &&
               (snd_seq_port_info_get_capability(info) & listedCapabilities) != 0;
    }

    std::set<Address> listedPorts() const
    {
        std::set<Address> ports;
        snd_seq_client_info_t* client = nullptr;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_t* port = nullptr;
        snd_seq_port_info_alloca(&port);
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(sequencer, client) >= 0)
        {
            snd_seq_port_info_set_client(port, snd_seq_client_info_get_client(client));
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(sequencer, port) >= 0)
                if ((snd_seq_port_info_get_capability(port) & listedCapabilities) != 0)
                    ports.emplace(snd_seq_port_info_get_client(port), snd_seq_port_info_get_port(port));
        }
        return ports;
    }

    const std::function<void()> onChange;
    snd_seq_t* sequencer = nullptr;
    int stopEvent = -1;
    // The connectable ports as the announcements have shown them; the thread's alone once
    // it runs.
    std::set<Address> listed;
    std::thread thread;
};

MidiPortWatch::MidiPortWatch(std::function<void()> onChange)
    : watching(std::make_unique<Watching>(std::move(onChange)))
{
}

MidiPortWatch::~MidiPortWatch() = default;

} // namespace platform
