#pragma once

#include "lookandfeel/bv_LookAndFeel.h"
#include "view/HelpContent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace view
{

/**
    The window that shows the update procedure. It shows itself as soon as it is built,
    centred on the main display at 550 x 400, titled "Firmware Update Help", in a native
    frame with a close button only; it can be resized, and its text re-wraps.

    Escape, wherever the keyboard focus is in the window, does what the close button does.
    The text can be scrolled and selected (Ctrl+A, Ctrl+C copy it) but not changed.

    The close button only hides it: the main window keeps it until the next help answer
    replaces it. Building it installs its own look-and-feel as the framework's default, so
    it draws in the updater's style whichever window came first.
*/
class HelpWindow : public juce::DocumentWindow
{
public:
    explicit HelpWindow(const juce::String& text);
    ~HelpWindow() override;

    void closeButtonPressed() override;
    bool keyPressed(const juce::KeyPress& key) override;

    static constexpr int width = 550;
    static constexpr int height = 400;

private:
    std::unique_ptr<HelpContent> content;
    bv_LookAndFeel lookAndFeel;
};

} // namespace view
