// The quit request ends the framework's queueing for good, so this runs in a process of
// its own.
#include "controller/Controller.h"
#include "support/Recorder.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

using namespace message;
using testing_support::DeliveryLog;
using testing_support::Recorder;
using testing_support::TestApplication;

namespace
{

/** A status text that notes its own destruction. */
class TrackedText final : public BaseMessage
{
public:
    explicit TrackedText(bool& destroyedFlag) : BaseMessage(Code::textMessage), destroyed(destroyedFlag) {}
    ~TrackedText() override { destroyed = true; }
    bool equals(const BaseMessage& other) const override { return other.type == type; }

private:
    bool& destroyed;
};

/** Posts a message to `target` when it handles anything, i.e. after the quit request. */
class LatePoster final : public message::Listener
{
public:
    LatePoster(message::Listener& targetToUse, bool& destroyedFlag)
        : target(targetToUse), destroyed(destroyedFlag)
    {
    }
    void handle(BaseMessage&) override { target.post(new TrackedText(destroyed)); }

private:
    message::Listener& target;
    bool& destroyed;
};

} // namespace

TEST(QuitRequest, MessagesPostedAfterItAreNeverHandled)
{
    TestApplication application(true);
    DeliveryLog log;
    controller::Controller controller;
    Recorder<view::ViewInterface> view(log, "view", nullptr);
    controller.setView(&view);

    bool lateMessageDestroyed = false;
    LatePoster latePoster(view, lateMessageDestroyed);

    controller.post(new CloseRequest());
    view.post(new TextMessage("queued before the quit request"));
    latePoster.post(new HelpRequest());

    // Returns once the framework has taken the quit message; bounded in case it never comes.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10000);

    EXPECT_EQ(application.quitRequests, 1);
    EXPECT_TRUE(juce::MessageManager::getInstance()->hasStopMessageBeenSent());
    ASSERT_EQ(log.size(), 1u) << log.summary();
    EXPECT_EQ(log[0].as<TextMessage>().text, "queued before the quit request");
    EXPECT_TRUE(lateMessageDestroyed) << "a message posted after the quit request is destroyed undelivered";
}
