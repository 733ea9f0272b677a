#include "platform/PaintNow.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{

void paintNow()
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        juce::ComponentPeer::getPeer(i)->performAnyPendingRepaintsNow();
}

} // namespace platform
