#include "view/MainUI.h"

#include "messages/Messages.h"

namespace view
{

MainUI::MainUI(controller::ControllerIF* controllerToPostTo)
    : ViewInterface(controllerToPostTo), juce::DocumentWindow(
                                             title, juce::Colour(bv_LookAndFeel::Palette::background),
                                             closeButton, true)
{
    // Building the panel installs the updater's look-and-feel; the framework hands it on
    // to this window, which is on the desktop already.
    panel = std::make_unique<Updater>(controllerToPostTo);
    setResizable(true, false);
    // The panel field owns the panel, so the window only shows it.
    setContentNonOwned(panel.get(), false);
    setVisible(true);
    centreWithSize(width, height);
    setResizeLimits(width, height, width, height);
    // With a native title bar the limits above would apply to the whole native window,
    // frame included, from the moment the window manager reports its frame, which may
    // come before or after this point: the panel then shrank by the frame's size. A window
    // that is not resizable at all keeps its client area at exactly the size set, and its
    // frame offers no resizing. Done before the switch, which builds the native window once.
    setResizable(false, false);
    setUsingNativeTitleBar(true);
}

MainUI::~MainUI()
{
    clearContentComponent();
}

void MainUI::closeButtonPressed()
{
    controller->post(new message::CloseRequest());
}

void MainUI::handle(message::BaseMessage& message)
{
    if (message.type == message::Code::helpResponse)
        // The earlier window, if any, goes only once the new one stands.
        helpWindow = std::make_unique<HelpWindow>(static_cast<const message::HelpResponse&>(message).text);
    else
        panel->post(&message);
}

} // namespace view
