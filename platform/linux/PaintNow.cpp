// The framework's X window system and its loaded X library functions are declared only
// when this is set before its header is included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/PaintNow.h"

namespace platform
{

void paintNow(juce::Component& component)
{
    auto* peer = component.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem->getDisplay();
    if (peer == nullptr || display == nullptr)
        return;

    const auto window = reinterpret_cast<::Window>(peer->getNativeHandle());
    auto* x = juce::X11Symbols::getInstance();
    // The framework skips a paint while the server has not yet said that its last one is
    // done, a word the message loop would read: a round trip brings it in, and it is
    // taken into account, before painting.
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    x->xSync(display, False);
    windowSystem->processPendingPaintsForWindow(window);
    peer->performAnyPendingRepaintsNow();
    // On the screen before going on, not in the connection's buffer.
    x->xSync(display, False);
}

} // namespace platform
