#include "support/PanelParts.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace testing_support
{

namespace
{

template <class Child>
Child& find(juce::Component& panel, const std::function<bool(Child&)>& matches, const char* what)
{
    for (auto* component : panel.getChildren())
        if (auto* child = dynamic_cast<Child*>(component); child != nullptr && matches(*child))
            return *child;
    throw std::logic_error(std::string("the panel has no ") + what);
}

juce::TextButton& button(juce::Component& panel, const juce::String& caption)
{
    return find<juce::TextButton>(
        panel, [&](juce::TextButton& b) { return b.getButtonText() == caption; }, caption.toRawUTF8());
}

juce::Label& label(juce::Component& panel, const juce::String& start, const char* what)
{
    return find<juce::Label>(
        panel,
        [&](juce::Label& l)
        { return start.isEmpty() ? l.getText().isEmpty() : l.getText().startsWith(start); },
        what);
}

} // namespace

PanelParts::PanelParts(juce::Component& panel)
    : update(button(panel, "update")), help(button(panel, "Help")),
      bar(find<juce::ProgressBar>(
          panel, [](juce::ProgressBar&) { return true; }, "progress bar")),
      title(label(panel, "This software updater", "title line")),
      caption(label(panel, "Update progress:", "progress caption")),
      device(label(panel, "Device: ", "device line")), status(label(panel, {}, "status line"))
{
}

} // namespace testing_support
