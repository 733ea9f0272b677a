#include "view/TooltipsOnMovement.h"

namespace view
{

namespace
{
// The tooltip window looks at the mouse this often (the framework's own interval), so a
// tip appears up to this much after the rest.
constexpr int tooltipPollMs = 123;
constexpr int watchAfterMovementMs =
    TooltipsOnMovement::restBeforeTipMs + tooltipPollMs + TooltipsOnMovement::tipShownMs;
} // namespace

TooltipsOnMovement::TooltipsOnMovement(juce::Component& windowToWatch) : window(windowToWatch)
{
    // Events from every control inside the window, as the X server reports them: no
    // polling here.
    window.addMouseListener(this, true);
}

TooltipsOnMovement::~TooltipsOnMovement()
{
    window.removeMouseListener(this);
}

bool TooltipsOnMovement::isWatching() const noexcept
{
    return tooltipWindow != nullptr;
}

void TooltipsOnMovement::mouseEnter(const juce::MouseEvent& event)
{
    moved(event);
}

void TooltipsOnMovement::mouseMove(const juce::MouseEvent& event)
{
    moved(event);
}

// Leaving the window starts the wait for the end too: the tooltip window, still there,
// takes down a tip that is showing.
void TooltipsOnMovement::mouseExit(const juce::MouseEvent& event)
{
    moved(event);
}

void TooltipsOnMovement::mouseDrag(const juce::MouseEvent& event)
{
    moved(event);
}

void TooltipsOnMovement::moved(const juce::MouseEvent& event)
{
    // The framework also reports the mouse where it is whenever a window appears or goes,
    // the tip's own among them: counted as movements, a tip's coming and going would keep
    // the watch alive for ever.
    const auto position = event.getScreenPosition();
    if (position == lastPosition)
        return;
    lastPosition = position;

    if (tooltipWindow == nullptr)
        // A window of the desktop's, not inside this one: a tip near the window's edge is
        // shown whole.
        tooltipWindow = std::make_unique<juce::TooltipWindow>(nullptr, restBeforeTipMs);
    startTimer(watchAfterMovementMs);
}

void TooltipsOnMovement::timerCallback()
{
    stopTimer();
    tooltipWindow.reset();
}

} // namespace view
