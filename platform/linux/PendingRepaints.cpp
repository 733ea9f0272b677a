#include "platform/PendingRepaints.h"

namespace platform
{

// The framework repaints its X windows from a timer of its own: nothing waits on the
// display.
class PendingRepaints::Pacer
{
};

PendingRepaints::PendingRepaints() = default;
PendingRepaints::~PendingRepaints() = default;

} // namespace platform
