#include "view/Updater.h"

#include "messages/Messages.h"

namespace view
{

namespace
{
constexpr int margin = 10;
constexpr int buttonWidth = 94;
constexpr int rowHeight = 30;
constexpr int titleHeight = 50;
constexpr int buttonGap = 40;
constexpr const char* devicePrefix = "Device: ";
constexpr const char* statusPrefix = "Status: ";
} // namespace

Updater::Updater(controller::ControllerIF* controllerToPostTo) : ViewInterface(controllerToPostTo)
{
    updateButton.setConnectedEdges(juce::Button::ConnectedOnLeft);
    for (auto* button : {&updateButton, &helpButton})
    {
        addAndMakeVisible(*button);
        button->addListener(this);
    }

    progressLabel.attachToComponent(&progressBar, false);
    for (auto* child :
         std::initializer_list<juce::Component*>{&titleLabel, &progressBar, &deviceLabel, &statusLabel})
        addAndMakeVisible(*child);

    deviceLabel.setText(devicePrefix, juce::dontSendNotification);
}

Updater::~Updater() = default;

void Updater::resized()
{
    const auto w = getWidth();
    titleLabel.setBounds(margin, 15, w - 2 * margin, titleHeight);
    helpButton.setBounds(w - margin - buttonWidth, 2, buttonWidth, rowHeight);
    deviceLabel.setBounds(margin, titleLabel.getBottom(), w - 2 * margin, rowHeight);
    statusLabel.setBounds(margin, deviceLabel.getBottom(), w - 2 * margin, rowHeight);
    updateButton.setBounds(w - margin - buttonWidth, statusLabel.getBottom() + buttonGap, buttonWidth,
                           rowHeight);
    progressBar.setBounds(margin, updateButton.getY(), w - 2 * margin - buttonWidth, rowHeight);
}

void Updater::buttonClicked(juce::Button* button)
{
    if (button == &updateButton)
    {
        progress = 0.0;
        controller->post(new message::UpdateRequest());
    }
    else if (button == &helpButton)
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
        titleLabel.setText(static_cast<const message::ProductInfoResponse&>(message).text,
                           juce::dontSendNotification);
        break;

    case Code::updateButtonEnable:
    case Code::updateButtonDisable:
        updateButton.setEnabled(message.type == Code::updateButtonEnable);
        break;

    case Code::textMessage:
        statusLabel.setText(statusPrefix + static_cast<const message::TextMessage&>(message).text,
                            juce::dontSendNotification);
        break;

    case Code::progressUpdate:
        progress = static_cast<const message::ProgressUpdate&>(message).progress;
        progressBar.repaint();
        break;

    case Code::deviceNotFound:
        deviceLabel.setText(juce::String(devicePrefix) + "Not found", juce::dontSendNotification);
        break;

    case Code::deviceFound:
    {
        const auto& name = static_cast<const message::DeviceFound&>(message).deviceName;
        deviceLabel.setText(devicePrefix + name, juce::dontSendNotification);
        if (!name.containsIgnoreCase("boot"))
            statusLabel.setText(juce::String(statusPrefix) + "Device is not in boot mode",
                                juce::dontSendNotification);
        break;
    }

    default:
        break;
    }
}

} // namespace view
