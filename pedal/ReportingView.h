#pragma once

#include "messages/Interfaces.h"

#include <functional>
#include <memory>

namespace pedal
{

/**
    The view of the simulated build: the program's own view (the window), with what it
    shows also told as lines of text, for a person watching the demonstration in a
    terminal or a script reading it: the product line, the device found, whether the update
    button can be used, each new status text, and the progress at every tenth as the
    progress bar shows it. Every message is handed on,
    unchanged and at once, to the window, which sees the same messages at the same turns
    of the loop as in the shipped program.
*/
class ReportingView final : public view::ViewInterface
{
public:
    using Say = std::function<void(const juce::String&)>;

    ReportingView(controller::ControllerIF* controller, std::unique_ptr<view::ViewInterface> window, Say say);
    ~ReportingView() override;

    void handle(message::BaseMessage& message) override;

private:
    void reportProgress(double progress);

    const std::unique_ptr<view::ViewInterface> window;
    const Say say;
    juce::String status;
    bool updateEnabled = true; // as the panel is built
    int tenthsShown = -1;
};

} // namespace pedal
