#include "model/Model.h"

#include "messages/Messages.h"

#include <algorithm>

namespace model
{

namespace
{
constexpr std::uint8_t endOfExclusive = 0xf7;

// The MIDI id follows the three-byte manufacturer id of the image's first message.
constexpr int deviceIdOffset = 4;
constexpr int modelIdOffset = 5;

const char* const helpText =
    "\n"
    "Firmware Update Procedure.\n"
    "The procedure requires a PC or Mac machine with a standard USB Interface and a "
    "9V/300mA DC power supply.\n"
    "\n"
    "Do following steps before you start the firmware update application on your machine:\n"
    "\n"
    " 1. Unplug all cables from the pedal.\n"
    " 2. Connect the pedal to your machine with the USB cable.\n"
    " 3. Press and hold the footswitch on the pedal.\n"
    " 4. Insert a DC plug with 9V/300mA power supply.\n"
    " 5. Check that the LED is green on the pedal.\n"
    " 6. Release the footswitch.\n"
    "\n"
    "Now your machine should recognize the pedal which is ready to receive a new firmware:\n"
    "\n"
    " 7. Launch the firmware update application (where you are now).\n"
    " 8. If device lists your pedal with: \"boot\" in its name, you are ready to FWupdate. "
    "If not, retry the previous steps.\n"
    " 9. Press the update button.\n"
    "10. Wait for the progress bar to reach 100% and for the pedal to automatically "
    "startup.\n"
    "\n"
    "Trouble Shooting:\n"
    " - Please quit any MIDI related application on your machine as it might interfere "
    "with the fwupdater.\n";
} // namespace

Model::Model(controller::ControllerIF* controllerToPostTo, FirmwareBaseClass* firmwareToServe,
             bool answerSvnAsNumber)
    : ModelInterface(controllerToPostTo), firmware(firmwareToServe), cursor(firmwareToServe->getData()),
      svnAsNumber(answerSvnAsNumber)
{
    while (getNextPackage().size() > 0)
        ++packageCount;

    resetPackages();
}

Model::~Model() = default;

juce::Array<std::uint8_t> Model::getNextPackage()
{
    const auto imageSize = static_cast<std::uint32_t>(firmware->getSize());
    if (bytesConsumed >= imageSize)
        return {};

    const auto* imageEnd = firmware->getData() + imageSize;
    const auto* terminator = std::find(cursor, imageEnd, endOfExclusive);
    if (terminator == imageEnd)
        return {};

    const auto length = static_cast<int>(terminator - cursor) + 1;
    juce::Array<std::uint8_t> package(cursor, length);
    bytesConsumed += static_cast<std::uint32_t>(length);
    cursor = terminator + 1;
    return package;
}

juce::String Model::getProductName() const
{
    return firmware->getProductName();
}

juce::String Model::getVersion() const
{
    return firmware->getVersion();
}

juce::String Model::getSVNNumberText() const
{
    return juce::String(firmware->getSVNNumber());
}

juce::String Model::getHelpText() const
{
    return helpText;
}

void Model::resetPackages()
{
    cursor = firmware->getData();
    packageIndex = 0;
    bytesConsumed = 0;
}

std::uint16_t Model::getMidiId() const
{
    // An image too short to hold a message header names no pedal.
    if (firmware->getSize() <= modelIdOffset)
        return 0;

    const auto* image = firmware->getData();
    return static_cast<std::uint16_t>((image[deviceIdOffset] << 8) | image[modelIdOffset]);
}

juce::String Model::productInformation() const
{
    const auto line =
        "This software updater will update your " + getProductName() + " firmware to version " + getVersion();
    // The line every user reads first: a build with an image made for tests says so there.
    return firmware->isTestImage() ? line + testImageMark : line;
}

juce::String Model::svnText() const
{
    return svnAsNumber ? getSVNNumberText() : getVersion();
}

void Model::answerPackageRequest()
{
    const auto index = packageIndex;
    const auto count = packageCount;
    const auto package = getNextPackage();
    controller->post(new message::NextPackageResponse(static_cast<std::uint32_t>(index),
                                                      static_cast<std::uint32_t>(count), package));
    ++packageIndex;
}

void Model::handle(message::BaseMessage& message)
{
    using message::Code;

    switch (message.type)
    {
    case Code::helpRequest:
        controller->post(new message::HelpResponse(getHelpText()));
        break;

    case Code::updateRequest:
        resetPackages();
        break;

    case Code::productInfoRequest:
        controller->post(new message::ProductInfoResponse(productInformation()));
        break;

    case Code::nextPackageRequest:
        answerPackageRequest();
        break;

    case Code::midiIdRequest:
        controller->post(new message::MidiIdResponse(getMidiId()));
        break;

    case Code::svnNumberRequest:
        controller->post(new message::SVNUpdate(message::SVNUpdate::fromImage, svnText()));
        break;

    default:
        break;
    }
}

} // namespace model
