#include "platform/QuitRequests.h"

#include <juce_events/juce_events.h>

#include <windows.h>

#include <atomic>

namespace juce
{
// The framework's hidden window that carries its message queue (juce_win32_Threads.cpp).
extern HWND juce_messageWindowHandle;
} // namespace juce

namespace platform
{

namespace
{
// Touched on the message thread only: the object's callback while it exists.
const std::function<void()>* callback = nullptr;
WNDPROC previousProcedure = nullptr;
// Set by the first console event: a second one means the person really wants the program gone.
std::atomic<bool> consoleRequestSeen{false};

void handOn()
{
    if (callback != nullptr)
        (*callback)();
}

LRESULT CALLBACK messageWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
    {
        juce::MessageManager::callAsync(handOn);
        return 0;
    }
    return CallWindowProcW(previousProcedure, window, message, wParam, lParam);
}

// Runs on a thread the system starts for the event.
BOOL WINAPI noteConsoleEvent(DWORD event)
{
    // FALSE hands the second event to the system's own handler, which ends the process.
    if (consoleRequestSeen.exchange(true))
        return FALSE;
    juce::MessageManager::callAsync(handOn);

    // Windows ends the process the moment this returns from a console's closing, before
    // the program has had its say. Held here, the program ends by itself (its exit ends
    // this thread too) with its verdict, unless Windows' own limit comes first.
    if (event == CTRL_CLOSE_EVENT)
        Sleep(INFINITE);
    return TRUE;
}
} // namespace

QuitRequests::QuitRequests(std::function<void()> onQuitRequestedToCall)
    : onQuitRequested(std::move(onQuitRequestedToCall))
{
    const auto messageWindow = juce::juce_messageWindowHandle;
    if (messageWindow == nullptr)
        return;
    listening = true;
    callback = &onQuitRequested;
    consoleRequestSeen = false;

    previousProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(messageWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&messageWindowProcedure)));
    SetConsoleCtrlHandler(&noteConsoleEvent, TRUE);
}

QuitRequests::~QuitRequests()
{
    if (!listening)
        return;

    SetConsoleCtrlHandler(&noteConsoleEvent, FALSE);
    SetWindowLongPtrW(juce::juce_messageWindowHandle, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(previousProcedure));
    callback = nullptr;
}

} // namespace platform
