#include "platform/SessionEndBlock.h"

#include <windows.h>

namespace platform
{

struct SessionEndBlock::Registration
{
    explicit Registration(HWND windowToHoldIt) : window(windowToHoldIt) {}
    ~Registration() { ShutdownBlockReasonDestroy(window); }

    const HWND window;
};

SessionEndBlock::SessionEndBlock(const juce::Component& shownWindow, const juce::String& reason)
{
    const auto window = static_cast<HWND>(shownWindow.getWindowHandle());
    if (window != nullptr && ShutdownBlockReasonCreate(window, reason.toWideCharPointer()))
        registration = std::make_unique<Registration>(window);
}

SessionEndBlock::~SessionEndBlock() = default;

} // namespace platform
