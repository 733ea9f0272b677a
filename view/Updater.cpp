#include "view/Updater.h"

#include "messages/Messages.h"
#include "platform/PaintNow.h"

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
} // namespace

Updater::Updater(controller::ControllerIF* controllerToPostTo) : ViewInterface(controllerToPostTo)
{
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);

    // Children are added in this order, so that each one lies in front of those before it:
    // the help button in front of the title label it overlaps.
    updateButton = std::make_unique<juce::TextButton>("update", "click here to update the product");
    addAndMakeVisible(*updateButton);
    updateButton->addListener(this);
    // Joined to the progress bar on its left.
    updateButton->setConnectedEdges(juce::Button::ConnectedOnLeft);

    titleLabel =
        std::make_unique<juce::Label>(juce::String(), "This software updater will update your Firmware");
    addAndMakeVisible(*titleLabel);

    progressBar = std::make_unique<juce::ProgressBar>(progress);
    addAndMakeVisible(*progressBar);

    // The attachment puts the caption into this panel, above the bar, and keeps it there.
    progressLabel = std::make_unique<juce::Label>(juce::String(), "Update progress:");
    progressLabel->attachToComponent(progressBar.get(), false);

    helpButton = std::make_unique<juce::TextButton>("Help", "click here to get help");
    addAndMakeVisible(*helpButton);
    helpButton->addListener(this);

    deviceLabel = std::make_unique<juce::Label>();
    addAndMakeVisible(*deviceLabel);
    deviceLabel->setText(devicePrefix, juce::dontSendNotification);

    statusLabel = std::make_unique<juce::Label>();
    addAndMakeVisible(*statusLabel);
}

Updater::~Updater() = default;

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
        updateButton->setEnabled(false);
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
        titleLabel->setText(static_cast<const message::ProductInfoResponse&>(message).text,
                            juce::dontSendNotification);
        break;

    case Code::updateButtonEnable:
    case Code::updateButtonDisable:
        updateButton->setEnabled(message.type == Code::updateButtonEnable);
        break;

    case Code::textMessage:
        statusLabel->setText(statusPrefix + static_cast<const message::TextMessage&>(message).text,
                             juce::dontSendNotification);
        break;

    case Code::progressUpdate:
        progress = static_cast<const message::ProgressUpdate&>(message).progress;
        progressBar->repaint();
        break;

    case Code::deviceNotFound:
        deviceLabel->setText(juce::String(devicePrefix) + "Not found", juce::dontSendNotification);
        break;

    case Code::deviceFound:
    {
        const auto& name = static_cast<const message::DeviceFound&>(message).deviceName;
        deviceLabel->setText(devicePrefix + name, juce::dontSendNotification);
        if (!name.containsIgnoreCase("boot"))
            statusLabel->setText(juce::String(statusPrefix) + "Device is not in boot mode",
                                 juce::dontSendNotification);
        break;
    }

    default:
        break;
    }

    // On the screen at once: what the message thread does next may hold it for a while
    // (the search for the pedal holds it for 300 ms per port pair it tries, after however
    // long the system takes to list its MIDI ports), and a window that keeps showing an
    // older text meanwhile looks stuck.
    platform::paintNow(*this);
}

} // namespace view
