#include "view/MainUI.h"

#include "messages/Messages.h"

namespace view
{

MainUI::MainUI(controller::ControllerIF* controllerToPostTo)
    : ViewInterface(controllerToPostTo), juce::DocumentWindow(
                                             title, juce::Colour(bv_LookAndFeel::Palette::background),
                                             closeButton, false)
{
    // Building the panel installs the updater's look-and-feel, which this window, not on
    // the desktop yet, takes up when it draws.
    panel = std::make_unique<Updater>(controllerToPostTo);
    // The kind of frame, the resizability and the size are all settled before the native
    // window exists: a change of frame kind or resizability afterwards builds the native
    // window anew, which a user sees as a window of another size and frame that vanishes
    // and comes back. A window that is not resizable at all keeps its client area at
    // exactly the size set, whatever frame the window manager gives it; size limits alone
    // would apply to the whole native window, frame included.
    setUsingNativeTitleBar(true);
    setResizable(false, false);
    // The panel field owns the panel, so the window only shows it.
    setContentNonOwned(panel.get(), false);
    centreWithSize(width, height);
    setResizeLimits(width, height, width, height);
    addToDesktop();
    // Shown, the window takes the keyboard focus, which it hands on to the panel.
    setVisible(true);
}

void MainUI::focusGained(FocusChangeType)
{
    // The window itself takes no keys: from it Tab would lead nowhere. While the window is
    // taken down it is handed the focus of the panel it no longer shows.
    if (panel->isShowing())
        panel->grabKeyboardFocus();
}

MainUI::~MainUI()
{
    clearContentComponent();
}

void MainUI::closeButtonPressed()
{
    controller->post(new message::CloseRequest());
}

bool MainUI::keyPressed(const juce::KeyPress& key)
{
    // The keys a focused button leaves pass by here on their way up, the Tab among them.
    if (panel->hasKeyboardFocus(true))
        return juce::DocumentWindow::keyPressed(key);
    // Otherwise nothing in the window has the focus: another window of the program had it
    // and went, and no window manager handed it back. The panel takes it, and a Tab, which
    // would otherwise lead nowhere, has done its job.
    panel->grabKeyboardFocus();
    return key.isKeyCode(juce::KeyPress::tabKey) || juce::DocumentWindow::keyPressed(key);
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
