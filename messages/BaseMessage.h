#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>

namespace message
{

/** The type codes of the bus. Codes 8, 9 and 18 are deliberately unassigned. */
struct Code
{
    enum : std::int32_t
    {
        helpRequest = 0,
        helpResponse = 1,
        closeRequest = 2,
        updateRequest = 3,
        productInfoRequest = 4,
        productInfoResponse = 5,
        updateButtonEnable = 6,
        updateButtonDisable = 7,
        textMessage = 10,
        nextPackageRequest = 11,
        nextPackageResponse = 12,
        progressUpdate = 13,
        midiIdRequest = 14,
        midiIdResponse = 15,
        svnUpdate = 16,
        svnNumberRequest = 17,
        deviceNotFound = 19,
        deviceFound = 20,
        updateStatus = 21,
        openMidiDevice = 22,
        devicesInUse = 23,
        deviceRefused = 24,
        portsChanged = 25,
    };
};

/**
    A message of the bus: a framework message stamped with the type code of its class.

    Allocate with new, post it to a component's interface, and never touch it again: the
    framework owns it from then on and destroys it after its last delivery. A handler that
    passes a message on posts the very same object again.
*/
class BaseMessage : public juce::Message
{
public:
    /** The type code; fixed by the concrete class. */
    const std::int32_t type;

    /** True when `other` has the same type code and an equal payload. */
    virtual bool equals(const BaseMessage& other) const = 0;

protected:
    explicit BaseMessage(std::int32_t typeCode) : type(typeCode) {}
};

} // namespace message
