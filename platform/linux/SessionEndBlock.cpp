#include "platform/SessionEndBlock.h"

namespace platform
{

// A Linux session ends its programs with SIGTERM, asking none: there is nothing to tell.
struct SessionEndBlock::Registration
{
};

SessionEndBlock::SessionEndBlock(const juce::Component&, const juce::String&) {}

SessionEndBlock::~SessionEndBlock() = default;

} // namespace platform
