#pragma once

// The floors that the program's figures are measured against: the framework's plain GUI
// application, as its own template builds one, with one window of the updater's size and
// kind (a document window with the native title bar) and the given content, nothing else.
// A floor links the same JUCE library in the same build type as the program, so the
// difference between the two is the program's own.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace floor_window
{

class Window final : public juce::DocumentWindow
{
public:
    Window(const juce::String& title, std::unique_ptr<juce::Component> content)
        : DocumentWindow(title, juce::Colour(background), juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar(true);
        if (content != nullptr)
            setContentOwned(content.release(), false);
        centreWithSize(width, height);
        setVisible(true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::quit(); }

    // The benchmark finds the window by its title and this size.
    static constexpr int width = 650;
    static constexpr int height = 270;
    static constexpr juce::uint32 background = 0xff0e222c;
};

class Application : public juce::JUCEApplication
{
public:
    using MakeContent = std::function<std::unique_ptr<juce::Component>()>;

    Application(const juce::String& titleOfTheWindow, MakeContent makeTheContent)
        : title(titleOfTheWindow), makeContent(std::move(makeTheContent))
    {
    }

    const juce::String getApplicationName() override { return title; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    void initialise(const juce::String&) override { window = std::make_unique<Window>(title, makeContent()); }
    void shutdown() override { window.reset(); }

private:
    const juce::String title;
    const MakeContent makeContent;
    std::unique_ptr<Window> window;
};

} // namespace floor_window
