#pragma once

#include "messages/Interfaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace view
{

/**
    The panel that fills the main window: product line, device line, status line, a
    progress bar and the update and help buttons. It shows what the controller tells it
    and reports the two button clicks to the controller; it decides nothing itself.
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
    juce::TextButton updateButton{"update"};
    juce::ProgressBar progressBar{progress};
    juce::Label progressLabel{{}, "Update progress:"};
    juce::TextButton helpButton{"Help"};
    juce::Label titleLabel{{}, "This software updater will update your Firmware"};
    juce::Label statusLabel;
    juce::Label deviceLabel;
};

} // namespace view
