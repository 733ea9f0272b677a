#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_support
{

/**
    The children of an updater panel, found the way a user tells them apart: the buttons
    by their captions, the bar by its kind, the labels by the texts they start with. Look
    them up before the panel has handled any message.
*/
struct PanelParts
{
    explicit PanelParts(juce::Component& panel);

    juce::TextButton& update;
    juce::TextButton& help;
    juce::ProgressBar& bar;
    juce::Label& title;
    juce::Label& caption;
    juce::Label& device;
    juce::Label& status;
};

} // namespace testing_support
