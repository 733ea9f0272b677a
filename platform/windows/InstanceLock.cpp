#include "platform/InstanceLock.h"

#include <windows.h>

namespace platform
{

struct InstanceLock::Held
{
    explicit Held(HANDLE mutexToClose) : mutex(mutexToClose) {}
    ~Held() { CloseHandle(mutex); }

    const HANDLE mutex;
};

InstanceLock::InstanceLock(const juce::String& name)
{
    // Only the process that creates the object holds the lock: one that finds it there
    // already, or may not open another user's, is a second copy. The installer and the
    // uninstaller look for the same object, named the same way (WindowsInstaller.cmake).
    const auto objectName = "Global\\" + juce::File::createLegalFileName(name) + ".instance";
    const auto mutex = CreateMutexW(nullptr, FALSE, objectName.toWideCharPointer());
    if (mutex == nullptr)
        return;
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        CloseHandle(mutex);
    else
        held = std::make_unique<Held>(mutex);
}

InstanceLock::~InstanceLock() = default;

} // namespace platform
