#include "platform/PendingRepaints.h"

#include "platform/RepaintFallback.h"

// The framework's owner of COM objects is declared only when this is set before its
// header is included, and builds on the system's declarations.
#include <dxgi.h>
#include <windows.h>
#define JUCE_CORE_INCLUDE_COM_SMART_PTR 1
#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{

namespace
{

constexpr int repaintsPerSecond = 60;
// While no window needs the timer but one might (a display fails, or no window shows
// yet): how soon a window that has moved, or appeared, there is noticed.
constexpr int watchesPerSecond = 4;

// Asks every display output attached to the desktop, as the framework's repaint threads
// do, to wait for its next vertical blank.
std::vector<RepaintFallback::DisplayAnswer> askTheDisplays()
{
    std::vector<RepaintFallback::DisplayAnswer> answers;
    juce::ComSmartPtr<IDXGIFactory> factory;
    if (FAILED(CreateDXGIFactory(__uuidof(IDXGIFactory),
                                 reinterpret_cast<void**>(factory.resetAndGetPointerAddress()))))
        return answers;

    juce::ComSmartPtr<IDXGIAdapter> adapter;
    for (UINT a = 0; SUCCEEDED(factory->EnumAdapters(a, adapter.resetAndGetPointerAddress())); ++a)
    {
        juce::ComSmartPtr<IDXGIOutput> output;
        for (UINT o = 0; SUCCEEDED(adapter->EnumOutputs(o, output.resetAndGetPointerAddress())); ++o)
        {
            DXGI_OUTPUT_DESC description = {};
            if (SUCCEEDED(output->GetDesc(&description)) && description.AttachedToDesktop)
                answers.push_back({reinterpret_cast<RepaintFallback::DisplayId>(description.Monitor),
                                   SUCCEEDED(output->WaitForVBlank())});
        }
    }
    return answers;
}

RepaintFallback::DisplayId displayOf(juce::ComponentPeer& peer)
{
    return reinterpret_cast<RepaintFallback::DisplayId>(
        MonitorFromWindow(static_cast<HWND>(peer.getNativeHandle()), MONITOR_DEFAULTTONULL));
}

/** Calls back whenever the displays change: a hidden top-level window, since the system
    tells only those (WM_DISPLAYCHANGE). */
class DisplayChanges
{
public:
    explicit DisplayChanges(std::function<void()> onChangeToUse) : onChange(std::move(onChangeToUse))
    {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &DisplayChanges::windowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        RegisterClassExW(&windowClass);
        window = CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
        if (window != nullptr)
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    ~DisplayChanges()
    {
        if (window != nullptr)
            DestroyWindow(window);
        UnregisterClassW(className, GetModuleHandleW(nullptr));
    }

    DisplayChanges(const DisplayChanges&) = delete;
    DisplayChanges& operator=(const DisplayChanges&) = delete;

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_DISPLAYCHANGE)
            if (auto* self = reinterpret_cast<DisplayChanges*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
                self->onChange();
        // taskkill asks every top-level window to close; whether the program ends is for
        // its quit handling to decide, and until it does, this window keeps listening.
        if (message == WM_CLOSE)
            return 0;
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static constexpr const wchar_t* className = L"QuillexDisplayChanges";
    const std::function<void()> onChange;
    HWND window = nullptr;
};

} // namespace

class PendingRepaints::Pacer final : private juce::Timer
{
public:
    Pacer() : fallback(askTheDisplays()), displayChanges([this] { displaysChanged(); }) { follow(); }
    ~Pacer() override { stopTimer(); }

private:
    void displaysChanged()
    {
        fallback = RepaintFallback(askTheDisplays());
        follow();
    }

    void timerCallback() override { follow(); }

    // Hands on the repaints of the windows that need it, and sets the pace for what follows.
    void follow()
    {
        std::vector<RepaintFallback::DisplayId> windowDisplays;
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if (auto* peer = juce::ComponentPeer::getPeer(i))
            {
                const auto display = displayOf(*peer);
                windowDisplays.push_back(display);
                if (fallback.windowNeedsTimer(display))
                    peer->performAnyPendingRepaintsNow();
            }

        switch (fallback.paceFor(windowDisplays))
        {
        case RepaintFallback::Pace::off:
            stopTimer();
            break;
        case RepaintFallback::Pace::watch:
            runTimesPerSecond(watchesPerSecond);
            break;
        case RepaintFallback::Pace::repaint:
            runTimesPerSecond(repaintsPerSecond);
            break;
        }
    }

    // Restarting a running timer would put its next call off.
    void runTimesPerSecond(int timesPerSecond)
    {
        const int intervalMs = 1000 / timesPerSecond;
        if (!isTimerRunning() || getTimerInterval() != intervalMs)
            startTimer(intervalMs);
    }

    RepaintFallback fallback;
    DisplayChanges displayChanges;
};

PendingRepaints::PendingRepaints() : pacer(std::make_unique<Pacer>()) {}

PendingRepaints::~PendingRepaints() = default;

} // namespace platform
