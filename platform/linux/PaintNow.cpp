// The framework's X window system and its loaded X library functions are declared only
// when this is set before its header is included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/PaintNow.h"

namespace platform
{

void paintNow()
{
    // Without the window system there is no window; the desktop's list of windows would
    // connect to the display.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || juce::ComponentPeer::getNumPeers() == 0)
        return;

    auto* x = juce::X11Symbols::getInstance();
    // The framework skips a window's paint while the server has not yet said that its
    // last one is done, a word the message loop would read: one round trip brings in the
    // words for every window, and they are taken into account, before painting.
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    x->xSync(display, False);
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer(i);
        windowSystem->processPendingPaintsForWindow(reinterpret_cast<::Window>(peer->getNativeHandle()));
        peer->performAnyPendingRepaintsNow();
    }
    // On the screen before going on, not in the connection's buffer.
    x->xSync(display, False);
}

} // namespace platform
