#include "pedal/ReportingView.h"

#include "messages/Messages.h"

#include <cmath>

namespace pedal
{

ReportingView::ReportingView(controller::ControllerIF* controllerToPostTo,
                             std::unique_ptr<view::ViewInterface> windowToShow, Say sayToUse)
    : ViewInterface(controllerToPostTo), window(std::move(windowToShow)), say(std::move(sayToUse))
{
}

ReportingView::~ReportingView() = default;

void ReportingView::handle(message::BaseMessage& message)
{
    using message::Code;

    switch (message.type)
    {
    case Code::productInfoResponse:
        say("product: " + static_cast<const message::ProductInfoResponse&>(message).text);
        break;

    case Code::deviceFound:
        say("device: " + static_cast<const message::DeviceFound&>(message).deviceName);
        break;

    case Code::deviceNotFound:
        say("device: Not found");
        break;

    case Code::updateButtonEnable:
    case Code::updateButtonDisable:
    {
        // Disabled again after every package the model hands over; said once per change.
        const bool enabled = message.type == Code::updateButtonEnable;
        if (enabled != updateEnabled)
            say(enabled ? "update button: enabled" : "update button: disabled");
        updateEnabled = enabled;
        break;
    }

    case Code::textMessage:
    {
        // The erase wait repeats its text on every pass; the window shows it once.
        const auto& text = static_cast<const message::TextMessage&>(message).text;
        if (text != status && text.isNotEmpty())
            say("status: " + text);
        status = text;
        break;
    }

    case Code::progressUpdate:
        reportProgress(static_cast<const message::ProgressUpdate&>(message).progress);
        break;

    default:
        break;
    }

    // Straight into the window's own handler, in this same turn of the loop: passing it on
    // by posting would add a turn, and what the controller shows just before an automatic
    // run quits would then never reach the panel.
    window->handle(message);
}

void ReportingView::reportProgress(double progress)
{
    // Outside 0 to 1 the bar shows no figure, only its moving stripes.
    if (!(progress >= 0.0 && progress <= 1.0))
        return;

    const auto tenths = static_cast<int>(std::floor(progress * 10.0 + 1e-9));
    if (tenths < tenthsShown)
        tenthsShown = -1; // a new update started from an empty bar
    if (tenths > tenthsShown && tenths > 0)
        say("progress: " + juce::String(tenths * 10) + " %");
    tenthsShown = std::max(tenthsShown, tenths);
}

} // namespace pedal
