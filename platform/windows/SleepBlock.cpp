#include "platform/SleepBlock.h"

#include <windows.h>

namespace platform
{

struct SleepBlock::Hold
{
    // Back to the thread's state before: the system may sleep on its idle timer again.
    ~Hold() { SetThreadExecutionState(ES_CONTINUOUS); }
};

SleepBlock::SleepBlock(const juce::String&, const juce::String&)
{
    // The previous state, or 0 when the system refused the call.
    if (SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) != 0)
        hold = std::make_unique<Hold>();
}

SleepBlock::~SleepBlock() = default;

bool SleepBlock::isHeld() const
{
    return hold != nullptr;
}

} // namespace platform
