#pragma once

#include "messages/Interfaces.h"
#include "view/HelpWindow.h"
#include "view/TooltipsOnMovement.h"
#include "view/Updater.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace view
{

/**
    The program's only main window and the view of the bus: a window of fixed size,
    650 x 270, titled "Firmware Updater", in a native frame with a close button only,
    whose content is the updater panel. It shows the panel's tooltips when the mouse comes
    to rest on a control, for a few seconds.

    A help answer opens a new help window in place of the one before; every other view
    message is passed on, unchanged and in order, to the panel, which handles it one turn
    of the message loop later. The close button becomes one close request to the
    controller and does nothing else: the window stays until the application quits.

    The native window is made once, with its native frame and its final size, and shown at
    the end of the constructor, with the panel's first texts. Whenever the window receives
    the keyboard focus itself (on being shown, on coming back to the front), it passes it to
    the panel's buttons; a key that finds nothing focused in it does the same, and a Tab
    does nothing more.
*/
class MainUI : public ViewInterface, public juce::DocumentWindow
{
public:
    explicit MainUI(controller::ControllerIF* controllerToPostTo);
    ~MainUI() override;

    void closeButtonPressed() override;
    void focusGained(FocusChangeType cause) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void handle(message::BaseMessage& message) override;

    static constexpr int width = 650;
    static constexpr int height = 270;
    static constexpr const char* title = "Firmware Updater";

private:
    std::unique_ptr<Updater> panel;
    std::unique_ptr<HelpWindow> helpWindow;
    TooltipsOnMovement tooltips{*this};
};

} // namespace view
