#include "view/HelpWindow.h"

namespace view
{

HelpWindow::HelpWindow(const juce::String& text)
    : juce::DocumentWindow({}, juce::Colour(bv_LookAndFeel::Palette::background),
                           juce::DocumentWindow::closeButton, false)
{
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    content = std::make_unique<HelpContent>(text);
    setResizable(true, false);
    setUsingNativeTitleBar(true);
    // The content field owns the content, so the window only shows it.
    setContentNonOwned(content.get(), false);
    centreWithSize(width, height);
    setName("Firmware Update Help");
    // Made only now, once, in its native frame (see the main window).
    addToDesktop();
    setVisible(true);
}

HelpWindow::~HelpWindow()
{
    clearContentComponent();
}

void HelpWindow::closeButtonPressed()
{
    setVisible(false);
}

bool HelpWindow::keyPressed(const juce::KeyPress& key)
{
    if (!key.isKeyCode(juce::KeyPress::escapeKey))
        return juce::DocumentWindow::keyPressed(key);
    closeButtonPressed();
    return true;
}

} // namespace view
