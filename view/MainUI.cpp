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
    // The limits above apply to the whole native window, frame included, from the moment
    // the window manager reports its frame, which may come before or after this point:
    // the panel then shrank by the frame's size. A window that is not resizable at all
    // keeps its client area at exactly the size set, and its frame offers no resizing.
    setResizable(false, false);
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
