// The second floor for the idle figures: the updater's own panel, its widgets laid out as
// in the program, in the framework's default look, and none of the program's machinery
// around it (no controller, no MIDI, no tooltips, no watch of the X queue). What the
// program costs beyond this is its own; what this costs beyond the empty window is the
// framework's widgets (its progress bar repaints on a timer of its own).
#include "FloorWindow.h"
#include "view/Updater.h"

namespace
{

class WidgetsWindowApplication final : public floor_window::Application
{
public:
    WidgetsWindowApplication()
        : Application("Widgets Window",
                      []
                      {
                          // Nothing is clicked while the benchmark runs: no controller.
                          auto panel = std::make_unique<view::Updater>(nullptr);
                          // The panel installs the updater's look; the floor has the default.
                          juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
                          return panel;
                      })
    {
    }
};

} // namespace

START_JUCE_APPLICATION(WidgetsWindowApplication)
