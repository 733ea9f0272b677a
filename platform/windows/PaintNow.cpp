#include "platform/PaintNow.h"

namespace platform
{

void paintNow(juce::Component& component)
{
    if (auto* peer = component.getPeer())
        peer->performAnyPendingRepaintsNow();
}

} // namespace platform
