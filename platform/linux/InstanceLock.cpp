#include "platform/InstanceLock.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace platform
{

namespace
{
/**
    The lock's address: a name in the abstract namespace (a sun_path starting with a zero
    byte), which no file stands for. A name too long for the address keeps its first
    bytes; the application's name is far shorter.
*/
struct Address
{
    sockaddr_un address{};
    socklen_t length = 0;
};

Address addressFor(const juce::String& name)
{
    const auto text = juce::File::createLegalFileName(name) + ".instance";
    const auto* utf8 = text.toRawUTF8();

    Address result;
    result.address.sun_family = AF_UNIX;
    // sun_path[0] stays zero: the abstract namespace. The name follows, without a
    // terminating zero, and the address length says where it ends.
    const auto room = sizeof(result.address.sun_path) - 1;
    const auto size = std::min(std::strlen(utf8), room);
    std::memcpy(result.address.sun_path + 1, utf8, size);
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return result;
}
} // namespace

struct InstanceLock::Held
{
    explicit Held(int socketToClose) : socket(socketToClose) {}
    ~Held() { ::close(socket); }

    const int socket;
};

InstanceLock::InstanceLock(const juce::String& name)
{
    // A stream socket that never listens: bound, it holds the name, and nobody can
    // connect to it or send it anything.
    const auto socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return;

    const auto address = addressFor(name);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0)
    {
        held = std::make_unique<Held>(socket);
        return;
    }

    // EADDRINUSE: another copy holds the name. Any other failure leaves the lock not
    // taken too (InstanceLock.h says why).
    ::close(socket);
}

InstanceLock::~InstanceLock() = default;

} // namespace platform
