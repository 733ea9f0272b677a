#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform
{

namespace
{
// Readable by every user, so that every user can open it to take the lock.
constexpr mode_t lockFileMode = 0644;

// Never follows a link that someone planted under the lock's name in the shared folder.
constexpr int openFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC;

juce::File lockFileFor(const juce::String& name)
{
    // The folder the framework keeps its own lock in: shared by every user of the
    // machine and kept across the user's sessions.
    juce::File folder("/var/tmp");
    if (!folder.isDirectory())
        folder = juce::File("/tmp");
    return folder.getChildFile(juce::File::createLegalFileName(name) + ".instance");
}

int openLockFile(const juce::File& file)
{
    const auto* path = file.getFullPathName().toRawUTF8();
    const auto created = ::open(path, openFlags | O_CREAT | O_EXCL, lockFileMode);
    if (created >= 0)
    {
        // The creator's umask may have taken the others' read right away.
        ::fchmod(created, lockFileMode);
        return created;
    }
    return errno == EEXIST ? ::open(path, openFlags) : -1;
}

bool lockExclusively(int descriptor)
{
    int result;
    do
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0;
}
} // namespace

struct InstanceLock::Held
{
    explicit Held(int descriptorToClose) : descriptor(descriptorToClose) {}
    ~Held() { ::close(descriptor); }

    const int descriptor;
};

InstanceLock::InstanceLock(const juce::String& name)
{
    const auto opened = openLockFile(lockFileFor(name));
    if (opened < 0)
        return;
    if (lockExclusively(opened))
        held = std::make_unique<Held>(opened);
    else
        ::close(opened);
}

InstanceLock::~InstanceLock() = default;

} // namespace platform
