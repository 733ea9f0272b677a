#pragma once

#include "messages/Interfaces.h"
#include "messages/Messages.h"

#include <juce_events/juce_events.h>

#include <utility>
#include <vector>

namespace testing_support
{

/** One delivery seen by a recorder: who got which message object. */
struct Delivery
{
    juce::String recipient;
    message::BaseMessage::Ptr message;

    std::int32_t type() const { return static_cast<const message::BaseMessage&>(*message).type; }

    template <class Message> const Message& as() const { return static_cast<const Message&>(*message); }
};

/** Deliveries of all the recorders of a test, in the order they were handled. */
class DeliveryLog
{
public:
    void add(const juce::String& recipient, message::BaseMessage& message)
    {
        deliveries.push_back({recipient, &message});
    }

    const std::vector<Delivery>& all() const { return deliveries; }
    std::size_t size() const { return deliveries.size(); }
    const Delivery& operator[](std::size_t i) const { return deliveries[i]; }
    void clear() { deliveries.clear(); }

    /** The deliveries to `recipient` only, in order. */
    std::vector<Delivery> to(const juce::String& recipient) const;

    /** "view:7 model:4 ..." for readable failure messages and compact expectations. */
    juce::String summary() const;

private:
    // Holding the message objects keeps their addresses unique for identity checks.
    std::vector<Delivery> deliveries;
};

/**
    A component of the bus that records what it is handed and, unless told to pass it on,
    does nothing else: stands in for the controller, the model, the view or the downloader.
*/
template <class Interface> class Recorder final : public Interface
{
public:
    template <class... InterfaceArgs>
    Recorder(DeliveryLog& logToUse, juce::String nameInLog, InterfaceArgs&&... args)
        : Interface(std::forward<InterfaceArgs>(args)...), log(logToUse), name(std::move(nameInLog))
    {
    }

    void handle(message::BaseMessage& message) override
    {
        log.add(name, message);
        if (forwardTo != nullptr)
            forwardTo->post(&message);
    }

    /**
        When set, every recorded message is then posted on, the same object, as the main
        window passes view messages on to its panel.
    */
    message::Listener* forwardTo = nullptr;

private:
    DeliveryLog& log;
    const juce::String name;
};

/** A bus message of any code, for the codes that no class of the program carries. */
class RawMessage final : public message::BaseMessage
{
public:
    explicit RawMessage(std::int32_t code) : BaseMessage(code) {}
    bool equals(const BaseMessage& other) const override { return other.type == type; }
};

} // namespace testing_support
