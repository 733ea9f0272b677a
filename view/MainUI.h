#pragma once

#include "messages/Interfaces.h"
#include "view/Updater.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace view
{

/**
    The program's only main window and the view of the bus: a fixed-size window whose
    content is the updater panel. Every view message is passed on, unchanged, to the
    panel; the close button becomes a close request to the controller.
*/
class MainUI : public ViewInterface, public juce::DocumentWindow
{
public:
    explicit MainUI(controller::ControllerIF* controllerToPostTo);
    ~MainUI() override;

    void closeButtonPressed() override;
    void handle(message::BaseMessage& message) override;

    static constexpr int width = 650;
    static constexpr int height = 270;

private:
    std::unique_ptr<Updater> panel;
};

} // namespace view
