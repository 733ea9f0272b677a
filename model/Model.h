#pragma once

#include "messages/Interfaces.h"
#include "model/FirmwareClass.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace model
{

/**
    The component that knows the firmware. It serves the image one package (one complete
    System Exclusive message) per request, and answers the requests for the product line,
    the help text, the pedal's MIDI id and the firmware's SVN number. Every answer is a new
    message posted to the controller. Used on the message thread only.

    The split into packages never reads past the image's last byte: an unterminated tail
    after the last F7 yields no package, so a message without its end byte never reaches
    the transfer.

    With an image made for tests, the product line ends in `testImageMark`.
*/
class Model : public ModelInterface
{
public:
    static constexpr const char* testImageMark = " (test image)";

    /**
        `firmware` is not owned and must outlive the model. `svnAsNumber` selects the SVN
        answer: the firmware's number in decimal digits, or else its version text.
    */
    Model(controller::ControllerIF* controllerToPostTo, FirmwareBaseClass* firmware, bool svnAsNumber);
    ~Model() override;

    void handle(message::BaseMessage& message) override;

    /** The next package, or an empty array once the image is used up. */
    virtual juce::Array<std::uint8_t> getNextPackage();
    virtual juce::String getProductName() const;
    virtual juce::String getVersion() const;
    /** The firmware's SVN number in decimal digits. */
    virtual juce::String getSVNNumberText() const;
    virtual juce::String getHelpText() const;
    /** Rewinds to the first package; the package count stays. */
    virtual void resetPackages();

    /** Device id (high byte) and model id (low byte), from the header of the image's first message. */
    std::uint16_t getMidiId() const;

    /** Packages in the image, counted once at construction. */
    int getPackageCount() const { return packageCount; }

private:
    juce::String productInformation() const;
    juce::String svnText() const;
    void answerPackageRequest();

    int packageIndex = 0;
    int packageCount = 0;
    std::uint32_t bytesConsumed = 0;
    FirmwareBaseClass* const firmware;
    const std::uint8_t* cursor;
    const bool svnAsNumber;
};

} // namespace model
