#include "messages/Listener.h"

namespace message
{

Listener::Listener()
{
    // The framework creates a listener's weak-reference anchor lazily, on the first post.
    // Creating it here, on the message thread, keeps that first post (possibly from the
    // transfer thread) from racing another one to create it.
    const juce::WeakReference<juce::MessageListener> anchor(this);
}

void Listener::handleMessage(const juce::Message& message)
{
    // Only bus messages are ever posted to a component; anything else is not ours to read.
    // The framework hands over a const reference to a message it keeps alive for us; the
    // handler gets it mutable so that forwarding can post the same object again.
    if (auto* busMessage = dynamic_cast<const BaseMessage*>(&message))
        handle(const_cast<BaseMessage&>(*busMessage));
}

void Listener::post(BaseMessage* message)
{
    postMessage(message);
}

} // namespace message
