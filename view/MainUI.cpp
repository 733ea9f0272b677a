#include "view/MainUI.h"

#include "messages/Messages.h"

namespace view
{

namespace
{
const juce::Colour background{0xff0e222c};
}

MainUI::MainUI(controller::ControllerIF* controllerToPostTo)
    : ViewInterface(controllerToPostTo), juce::DocumentWindow("Firmware Updater", background,
                                                              juce::DocumentWindow::closeButton, true),
      panel(std::make_unique<Updater>(controllerToPostTo))
{
    setResizable(true, false);
    // The panel field owns the panel, so the window only shows it.
    setContentNonOwned(panel.get(), false);
    setVisible(true);
    centreWithSize(width, height);
    setResizeLimits(width, height, width, height);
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
    panel->post(&message);
}

} // namespace view
