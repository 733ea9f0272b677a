#include "support/UpdateRun.h"

#include "controller/Controller.h"
#include "support/MessageLoop.h"

namespace testing_support
{

namespace
{
constexpr std::uint8_t commandOffset = 6;
constexpr std::uint8_t eraseCommand = 0x51;
constexpr std::uint8_t dataCommand = 0x52;
constexpr std::uint8_t svnRequestCommand = 0x03;

bool isCommand(const std::vector<std::uint8_t>& message, std::uint8_t command)
{
    return message.size() > commandOffset && message[0] == 0xf0 && message[commandOffset] == command;
}
} // namespace

UpdateRun::UpdateRun(pedal::HeadlessUpdater::Options options)
    : updater(view, options), automatic(options.automatic)
{
}

bool UpdateRun::run(int timeoutMs)
{
    updater.start();

    if (!automatic)
    {
        // The panel's update button, clicked once the controller has enabled it.
        const bool enabled = MessageLoop::runUntil(
            [&]
            {
                for (const auto& delivery : log.all())
                    if (delivery.type() == message::Code::updateButtonEnable)
                        return true;
                return false;
            },
            timeoutMs);
        if (!enabled)
            return false;
        updater.controller().post(new message::UpdateRequest());
    }

    const bool decided = MessageLoop::runUntil([&] { return succeeded() || failed(); }, timeoutMs);
    MessageLoop::settle();
    return decided;
}

juce::StringArray UpdateRun::statusTexts() const
{
    juce::StringArray texts;
    for (const auto& delivery : log.all())
        if (delivery.type() == message::Code::textMessage)
            texts.add(delivery.as<message::TextMessage>().text);
    return texts;
}

std::vector<double> UpdateRun::progressValues() const
{
    std::vector<double> values;
    for (const auto& delivery : log.all())
        if (delivery.type() == message::Code::progressUpdate)
            values.push_back(delivery.as<message::ProgressUpdate>().progress);
    return values;
}

std::vector<std::vector<std::uint8_t>> UpdateRun::imageMessagesAtPedal() const
{
    std::vector<std::vector<std::uint8_t>> messages;
    for (const auto& received : updater.pedal().received())
        if (isCommand(received.bytes, eraseCommand) || isCommand(received.bytes, dataCommand))
            messages.push_back(received.bytes);
    return messages;
}

std::vector<double> UpdateRun::imageMessageTimesMs() const
{
    std::vector<double> times;
    for (const auto& received : updater.pedal().received())
        if (isCommand(received.bytes, eraseCommand) || isCommand(received.bytes, dataCommand))
            times.push_back(received.timeStampMs);
    return times;
}

int UpdateRun::svnRequestsAtPedal() const
{
    int requests = 0;
    for (const auto& received : updater.pedal().received())
        requests += isCommand(received.bytes, svnRequestCommand) ? 1 : 0;
    return requests;
}

std::vector<std::vector<std::uint8_t>> UpdateRun::imageMessages() const
{
    std::vector<std::vector<std::uint8_t>> messages(1);
    const auto* image = updater.firmware().getData();
    for (int i = 0; i < updater.firmware().getSize(); ++i)
    {
        messages.back().push_back(image[i]);
        if (image[i] == 0xf7 && i + 1 < updater.firmware().getSize())
            messages.emplace_back();
    }
    return messages;
}

bool UpdateRun::succeeded() const
{
    return statusTexts().contains(controller::Controller::successText);
}

bool UpdateRun::failed() const
{
    return statusTexts().contains(controller::Controller::failureText);
}

} // namespace testing_support
