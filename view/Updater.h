#pragma once

#include "lookandfeel/bv_LookAndFeel.h"
#include "messages/Interfaces.h"
#include "view/KeyboardButton.h"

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

    From the keyboard: the panel holds the keyboard focus among its two buttons. Tab and
    Shift+Tab move it from one to the other, past the last back to the first, skipping the
    update button while it is disabled; Space and Return press the focused button; F1
    presses the help button wherever the focus is in the window. When the focused update
    button is disabled, the focus moves to the help button, so that it always stays on a
    button that can be pressed. Giving the panel the focus gives it to its first enabled
    button. Each control has an accessible title for screen readers; the device and status
    lines are read as their texts, and a screen reader is told when they change.
*/
class Updater : public juce::Component, public juce::Button::Listener, public ViewInterface
{
public:
    explicit Updater(controller::ControllerIF* controllerToPostTo);
    ~Updater() override;

    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void handle(message::BaseMessage& message) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

private:
    void setUpdateEnabled(bool enabled);
    void setLineText(juce::Label& line, const juce::String& text);

    double progress = 0.0;
    std::unique_ptr<KeyboardButton> updateButton;
    std::unique_ptr<juce::ProgressBar> progressBar;
    std::unique_ptr<juce::Label> progressLabel;
    std::unique_ptr<KeyboardButton> helpButton;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> statusLabel;
    std::unique_ptr<juce::Label> deviceLabel;
    bv_LookAndFeel lookAndFeel;
};

} // namespace view
