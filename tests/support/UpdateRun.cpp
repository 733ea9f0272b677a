#include "support/UpdateRun.h"

#include "controller/Controller.h"
#include "midi/SysExProtocol.h"
#include "support/MessageLoop.h"

namespace testing_support
{

namespace
{
std::vector<pedal::SimulatedPedal::Received> imageMessagesReceived(const pedal::SimulatedPedal& pedal)
{
    return pedal.receivedWithCommand({midi::protocol::erase, midi::protocol::firmwareData});
}
} // namespace

UpdateRun::UpdateRun(pedal::HeadlessUpdater::Options options)
    : updater(
          [this](controller::ControllerIF* controller)
          {
              auto recorder = std::make_unique<Recorder<view::ViewInterface>>(log, "view", controller);
              view = recorder.get();
              return recorder;
          },
          options),
      automatic(options.automatic)
{
}

bool UpdateRun::run(int timeoutMs)
{
    if (!begin(timeoutMs))
        return false;

    const bool inTime = MessageLoop::runUntil([&] { return decided(); }, timeoutMs);
    MessageLoop::settle();
    return inTime;
}

bool UpdateRun::begin(int timeoutMs)
{
    updater.start();
    if (automatic)
        return true;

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
    if (enabled)
        updater.controller().post(new message::UpdateRequest());
    return enabled;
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
    for (const auto& received : imageMessagesReceived(updater.pedal()))
        messages.push_back(received.bytes);
    return messages;
}

std::vector<double> UpdateRun::imageMessageTimesMs() const
{
    std::vector<double> times;
    for (const auto& received : imageMessagesReceived(updater.pedal()))
        times.push_back(received.timeStampMs);
    return times;
}

int UpdateRun::svnRequestsAtPedal() const
{
    return static_cast<int>(updater.pedal().receivedWithCommand({midi::protocol::svnNumberRequest}).size());
}

std::vector<std::vector<std::uint8_t>> UpdateRun::imageMessages() const
{
    return pedal::SimulatedPedal::splitIntoMessages(updater.firmware().getData(),
                                                    updater.firmware().getSize());
}

bool UpdateRun::succeeded() const
{
    return statusTexts().contains(controller::Controller::successText);
}

bool UpdateRun::failed() const
{
    return statusTexts().contains(controller::Controller::failureText);
}

bool UpdateRun::decided() const
{
    const auto texts = statusTexts();
    return texts.contains(controller::Controller::successText) ||
           texts.contains(controller::Controller::failureText);
}

} // namespace testing_support
