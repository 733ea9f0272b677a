// The floor for the start-up and memory figures: the framework's plain GUI application, as
// its own template builds one, with one empty window of the updater's size and kind (a
// document window with the native title bar) and nothing else. It links the same JUCE
// library in the same build type as the program, so the difference between the two is
// the program's own.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{

class EmptyWindow final : public juce::DocumentWindow
{
public:
    EmptyWindow() : DocumentWindow(title, juce::Colour(background), juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar(true);
        centreWithSize(width, height);
        setVisible(true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::quit(); }

    // The benchmark finds the window by this title and size.
    static constexpr const char* title = "Empty Window";
    static constexpr int width = 650;
    static constexpr int height = 270;
    static constexpr juce::uint32 background = 0xff0e222c;
};

class EmptyWindowApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Empty Window"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    void initialise(const juce::String&) override { window = std::make_unique<EmptyWindow>(); }
    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<EmptyWindow> window;
};

} // namespace

START_JUCE_APPLICATION(EmptyWindowApplication)
