#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace view
{

/**
    The inside of the help window: the help text, unchanged, in a read-only, word-wrapping
    editor that always fills the component, light text on the windows' dark background.
*/
class HelpContent : public juce::Component
{
public:
    explicit HelpContent(const juce::String& text);
    ~HelpContent() override;

    void resized() override;

private:
    std::unique_ptr<juce::TextEditor> editor;
};

} // namespace view
