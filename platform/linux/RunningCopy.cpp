#include "platform/RunningCopy.h"

namespace platform
{

void showRunningCopy(const juce::String&) {}

} // namespace platform
