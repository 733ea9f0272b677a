#pragma once

#include "messages/BaseMessage.h"

namespace message
{

/**
    What every component on the bus has in common: it is posted to, and it handles what
    is delivered to it, one message at a time on the message thread.

    post() may be called from any thread; handle() always runs on the message thread.
*/
class Listener : public juce::MessageListener
{
public:
    Listener();
    ~Listener() override = default;

    /** The framework's delivery: hands the same message object on to handle(). */
    void handleMessage(const juce::Message& message) final;

    /** Queues `message` for this component; the framework owns it from now on. */
    virtual void post(BaseMessage* message);

    /**
        The component's handler. It receives the delivered object itself, so that passing
        it on is a post() of the same pointer. Codes it does not know are ignored.
    */
    virtual void handle(BaseMessage& message) = 0;
};

} // namespace message
