#include "platform/RunningCopy.h"

#include <windows.h>

#include <iterator>

namespace platform
{

namespace
{
// The prefix of every window class the framework registers (juce_win32_Windowing.cpp).
constexpr const char* frameworkClassPrefix = "JUCE_";

struct Search
{
    const juce::String title;
    HWND found = nullptr;
};

BOOL CALLBACK considerWindow(HWND window, LPARAM searchAddress)
{
    auto& search = *reinterpret_cast<Search*>(searchAddress);
    wchar_t className[64] = {};
    if (!IsWindowVisible(window) ||
        GetClassNameW(window, className, static_cast<int>(std::size(className))) == 0 ||
        !juce::String(className).startsWith(frameworkClassPrefix))
        return TRUE;

    wchar_t title[256] = {};
    GetWindowTextW(window, title, static_cast<int>(std::size(title)));
    if (search.title != title)
        return TRUE;

    search.found = window;
    return FALSE;
}
} // namespace

void showRunningCopy(const juce::String& mainWindowTitle)
{
    Search search{mainWindowTitle};
    EnumWindows(&considerWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr)
        return;

    if (IsIconic(search.found))
        ShowWindow(search.found, SW_RESTORE);
    SetForegroundWindow(search.found);
}

} // namespace platform
