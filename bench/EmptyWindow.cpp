// The floor for the start-up, memory and idle figures: an empty window.
#include "FloorWindow.h"

namespace
{

class EmptyWindowApplication final : public floor_window::Application
{
public:
    EmptyWindowApplication() : Application("Empty Window", [] { return nullptr; }) {}
};

} // namespace

START_JUCE_APPLICATION(EmptyWindowApplication)
