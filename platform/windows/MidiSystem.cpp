#include "platform/MidiSystem.h"

namespace platform
{

void quietenMidiSystem() {}

} // namespace platform
