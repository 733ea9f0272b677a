#include "platform/RepaintFallback.h"

#include <algorithm>

namespace platform
{

RepaintFallback::RepaintFallback(std::vector<DisplayAnswer> displayAnswers)
    : answers(std::move(displayAnswers))
{
}

bool RepaintFallback::windowNeedsTimer(DisplayId windowDisplay) const
{
    // The framework waits on the first output, in the system's order, that stands for
    // the window's display.
    const auto answer = std::find_if(answers.begin(), answers.end(),
                                     [windowDisplay](const DisplayAnswer& candidate)
                                     { return candidate.display == windowDisplay; });
    return answer == answers.end() || !answer->reportsVerticalBlanks;
}

RepaintFallback::Pace RepaintFallback::paceFor(const std::vector<DisplayId>& windowDisplays) const
{
    if (std::any_of(windowDisplays.begin(), windowDisplays.end(),
                    [this](DisplayId display) { return windowNeedsTimer(display); }))
        return Pace::repaint;

    // Until the first window shows, where it will show is not known.
    const bool someDisplayFails =
        std::any_of(answers.begin(), answers.end(),
                    [](const DisplayAnswer& answer) { return !answer.reportsVerticalBlanks; });
    return someDisplayFails || answers.empty() || windowDisplays.empty() ? Pace::watch : Pace::off;
}

} // namespace platform
