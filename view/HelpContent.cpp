#include "view/HelpContent.h"

#include "lookandfeel/bv_LookAndFeel.h"

namespace view
{

HelpContent::HelpContent(const juce::String& text)
{
    editor = std::make_unique<juce::TextEditor>(juce::String(), 0);
    addAndMakeVisible(*editor);
    editor->setColour(juce::TextEditor::backgroundColourId,
                      juce::Colour(bv_LookAndFeel::Palette::background));
    editor->setColour(juce::TextEditor::textColourId, juce::Colour(bv_LookAndFeel::Palette::brightText));
    editor->setMultiLine(true);
    editor->setReadOnly(true);
    editor->setTitle("Firmware update help");
    editor->setText(text, false);
}

HelpContent::~HelpContent() = default;

void HelpContent::resized()
{
    editor->setBounds(getLocalBounds());
}

} // namespace view
