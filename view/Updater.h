#pragma once

#include "lookandfeel/bv_LookAndFeel.h"
#include "messages/Interfaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace view
{

/**
    The panel that fills the main window: product line, device line, status line, a
    progress bar with its caption, and the update and help buttons, whose tooltips say what
    they do. It shows what the controller tells it and reports the two button clicks to the
    controller; it decides nothing itself, with one exception: a click on the update button
    disables that button at once, so that a second click (a double click) cannot start a
    second collection of the image before the controller has taken over the button.

    Building the panel installs its look-and-feel as the framework's default, before any
    child exists. Children are laid out from the panel's width alone; the panel paints
    nothing itself, so the window's background shows between them.
*/
class Updater : public juce::Component, public juce::Button::Listener, public ViewInterface
{
public:
    explicit Updater(controller::ControllerIF* controllerToPostTo);
    ~Updater() override;

    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void handle(message::BaseMessage& message) override;

private:
    double progress = 0.0;
    std::unique_ptr<juce::TextButton> updateButton;
    std::unique_ptr<juce::ProgressBar> progressBar;
    std::unique_ptr<juce::Label> progressLabel;
    std::unique_ptr<juce::TextButton> helpButton;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> statusLabel;
    std::unique_ptr<juce::Label> deviceLabel;
    bv_LookAndFeel lookAndFeel;
};

} // namespace view
