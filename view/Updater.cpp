#include "view/Updater.h"

#include "messages/Messages.h"

namespace view
{

namespace
{
constexpr int margin = 10;
constexpr int titleTop = 15;
constexpr int helpTop = 2;
constexpr int buttonWidth = 94;
constexpr int rowHeight = 30;
constexpr int titleHeight = 50;
constexpr int buttonGap = 40;
constexpr const char* devicePrefix = "Device: ";
constexpr const char* statusPrefix = "Status: ";

// The buttons' places in the keyboard's order: the update first, as the main action.
constexpr int updateFocusOrder = 1;
constexpr int helpFocusOrder = 2;

/**
    The framework's keyboard order, with Tab past the last control coming back to the
    first and Shift+Tab past the first to the last, as in the system's own dialogs: with
    two buttons, either key always reaches the other one.
*/
class CyclingFocus final : public juce::KeyboardFocusTraverser
{
public:
    juce::Component* getNextComponent(juce::Component* current) override
    {
        if (auto* next = KeyboardFocusTraverser::getNextComponent(current))
            return next;
        const auto all = getAllComponents(current->findKeyboardFocusContainer());
        return all.empty() ? nullptr : all.front();
    }

    juce::Component* getPreviousComponent(juce::Component* current) override
    {
        if (auto* previous = KeyboardFocusTraverser::getPreviousComponent(current))
            return previous;
        const auto all = getAllComponents(current->findKeyboardFocusContainer());
        return all.empty() ? nullptr : all.back();
    }
};
} // namespace

Updater::Updater(controller::ControllerIF* controllerToPostTo) : ViewInterface(controllerToPostTo)
{
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);

    // Tab moves among the panel's own buttons.
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);

    // Children are added in this order, so that each one lies in front of those before it:
    // the help button in front of the title label it overlaps.
    updateButton = std::make_unique<KeyboardButton>("update", "click here to update the product");
    addAndMakeVisible(*updateButton);
    updateButton->addListener(this);
    updateButton->setTitle("Update the firmware");
    updateButton->setExplicitFocusOrder(updateFocusOrder);
    // Joined to the progress bar on its left.
    updateButton->setConnectedEdges(juce::Button::ConnectedOnLeft);

    titleLabel =
        std::make_unique<juce::Label>(juce::String(), "This software updater will update your Firmware");
    addAndMakeVisible(*titleLabel);

    progressBar = std::make_unique<juce::ProgressBar>(progress);
    addAndMakeVisible(*progressBar);
    progressBar->setTitle("Update progress");

    // The attachment puts the caption into this panel, above the bar, and keeps it there.
    progressLabel = std::make_unique<juce::Label>(juce::String(), "Update progress:");
    progressLabel->attachToComponent(progressBar.get(), false);

    helpButton = std::make_unique<KeyboardButton>("Help", "click here to get help");
    addAndMakeVisible(*helpButton);
    helpButton->addListener(this);
    helpButton->setTitle("Help");
    helpButton->setExplicitFocusOrder(helpFocusOrder);
    // Heard by the window whichever of its controls has the focus.
    helpButton->addShortcut(juce::KeyPress(juce::KeyPress::F1Key));

    deviceLabel = std::make_unique<juce::Label>();
    addAndMakeVisible(*deviceLabel);
    deviceLabel->setText(devicePrefix, juce::dontSendNotification);

    statusLabel = std::make_unique<juce::Label>();
    addAndMakeVisible(*statusLabel);
}

Updater::~Updater() = default;

std::unique_ptr<juce::ComponentTraverser> Updater::createKeyboardFocusTraverser()
{
    return std::make_unique<CyclingFocus>();
}

void Updater::setUpdateEnabled(bool enabled)
{
    const bool hadFocus = updateButton->hasKeyboardFocus(false);
    updateButton->setEnabled(enabled);
    // A focused component that is disabled gives its focus to nobody, and from nobody Tab
    // leads nowhere: the keyboard would be dead until a click.
    if (hadFocus && !enabled)
        helpButton->grabKeyboardFocus();
}

void Updater::setLineText(juce::Label& line, const juce::String& text)
{
    line.setText(text, juce::dontSendNotification);
    // A label tells nobody of a new text by itself; a screen reader reads it as the line's title.
    if (auto* handler = line.getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}

void Updater::resized()
{
    const auto w = getWidth();
    titleLabel->setBounds(margin, titleTop, w - 2 * margin, titleHeight);
    helpButton->setBounds(w - margin - buttonWidth, helpTop, buttonWidth, rowHeight);
    deviceLabel->setBounds(margin, titleLabel->getBottom(), w - 2 * margin, rowHeight);
    statusLabel->setBounds(margin, deviceLabel->getBottom(), w - 2 * margin, rowHeight);
    updateButton->setBounds(w - margin - buttonWidth, statusLabel->getBottom() + buttonGap, buttonWidth,
                            rowHeight);
    progressBar->setBounds(margin, updateButton->getY(), w - 2 * margin - buttonWidth, rowHeight);
}

void Updater::buttonClicked(juce::Button* button)
{
    if (button == updateButton.get())
    {
        // Off before the request leaves: the controller disables the button only once the
        // first package has come back, and a second request before then would collect the
        // image a second time into the same queue.
        setUpdateEnabled(false);
        progress = 0.0;
        controller->post(new message::UpdateRequest());
    }
    else if (button == helpButton.get())
    {
        controller->post(new message::HelpRequest());
    }
}

void Updater::handle(message::BaseMessage& message)
{
    using message::Code;

    switch (message.type)
    {
    case Code::productInfoResponse:
        setLineText(*titleLabel, static_cast<const message::ProductInfoResponse&>(message).text);
        break;

    case Code::updateButtonEnable:
    case Code::updateButtonDisable:
        setUpdateEnabled(message.type == Code::updateButtonEnable);
        break;

    case Code::textMessage:
        setLineText(*statusLabel, statusPrefix + static_cast<const message::TextMessage&>(message).text);
        break;

    case Code::progressUpdate:
        progress = static_cast<const message::ProgressUpdate&>(message).progress;
        progressBar->repaint();
        break;

    case Code::deviceNotFound:
        setLineText(*deviceLabel, juce::String(devicePrefix) + "Not found");
        break;

    case Code::deviceFound:
    {
        const auto& name = static_cast<const message::DeviceFound&>(message).deviceName;
        setLineText(*deviceLabel, devicePrefix + name);
        if (!name.containsIgnoreCase("boot"))
            setLineText(*statusLabel, juce::String(statusPrefix) + "Device is not in boot mode");
        break;
    }

    default:
        break;
    }
}

} // namespace view
