#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace view
{

/**
    Shows the tooltips of one window's controls with the framework's tooltip window, and
    only for a while after the mouse has moved over that window.

    The framework's tooltip window asks the X server for the mouse position several times
    a second for as long as it exists, which wakes a program that has nothing to do. This
    creates one when the mouse moves over the window and lets it go once the mouse has
    stayed still, or away, for long enough that a tip has appeared and been read. A mouse
    that rests, or is elsewhere, then costs nothing; the next movement brings tips back.
*/
class TooltipsOnMovement final : private juce::MouseListener, private juce::Timer
{
public:
    explicit TooltipsOnMovement(juce::Component& window);
    ~TooltipsOnMovement() override;

    TooltipsOnMovement(const TooltipsOnMovement&) = delete;
    TooltipsOnMovement& operator=(const TooltipsOnMovement&) = delete;

    /** Whether a tooltip window exists now, watching the mouse. */
    bool isWatching() const noexcept;

    /** How long the mouse rests on a control before its tip appears. */
    static constexpr int restBeforeTipMs = 700;
    /** How long a tip stays once it has appeared under a still mouse. */
    static constexpr int tipShownMs = 5000;

private:
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseMove(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void timerCallback() override;

    void moved(const juce::MouseEvent& event);

    juce::Component& window;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::optional<juce::Point<int>> lastPosition;
};

} // namespace view
