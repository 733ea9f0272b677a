#include "controller/Controller.h"

#include "messages/Messages.h"

#include <juce_events/juce_events.h>

namespace controller
{

namespace
{
constexpr int success = 0;
constexpr int failure = -1;
// The pedal's boot loader announces itself by this word in its port name.
constexpr const char* bootModeMarker = "boot";
constexpr const char* notReported = "-1";
} // namespace

Controller::Controller() = default;

bool Controller::isInBootMode(const juce::String& deviceName)
{
    return deviceName.containsIgnoreCase(bootModeMarker);
}

int Controller::getResult() const
{
    return manualMode == 0 && !updateSucceeded ? failure : result;
}

void Controller::setModel(model::ModelInterface* modelToUse)
{
    model = modelToUse;
}

void Controller::setView(view::ViewInterface* viewToUse)
{
    view = viewToUse;
}

void Controller::setDownloader(downloader::DownloaderInterface* downloaderToUse)
{
    downloader = downloaderToUse;
}

void Controller::start(int manualModeFlag)
{
    manualMode = manualModeFlag;
    toView(new message::UpdateButtonDisable());
    toModel(new message::ProductInfoRequest());
    toModel(new message::SVNNumberRequest());
    searchForPedal();
}

void Controller::searchForPedal()
{
    searching = true;
    searchAgain = false;
    post(new message::MidiIdRequest());
}

void Controller::handle(message::BaseMessage& message)
{
    using message::Code;

    switch (message.type)
    {
    case Code::helpRequest:
    case Code::nextPackageRequest:
    case Code::midiIdRequest:
        toModel(&message);
        break;

    case Code::helpResponse:
    case Code::productInfoResponse:
    case Code::textMessage:
    case Code::progressUpdate:
        toView(&message);
        break;

    case Code::midiIdResponse:
        // A click came after the look was asked for: the downloader's link is the
        // transfer's now, and the pedal it found is the one it updates.
        if (updateUnderWay)
            searching = false;
        else
            toDownloader(&message);
        break;

    case Code::portsChanged:
        onPortsChanged();
        break;

    case Code::nextPackageResponse:
        toDownloader(&message);
        toView(new message::UpdateButtonDisable());
        break;

    case Code::closeRequest:
        onClose();
        break;

    case Code::updateRequest:
        startUpdate(true);
        break;

    case Code::svnUpdate:
    {
        const auto& update = static_cast<const message::SVNUpdate&>(message);
        onSvnNumber(update.svnNumber, update.source);
        break;
    }

    case Code::deviceNotFound:
        onDeviceNotFound(message);
        break;

    case Code::devicesInUse:
        onDevicesInUse(static_cast<const message::DevicesInUse&>(message).deviceNames);
        break;

    case Code::deviceRefused:
        onDeviceRefused(static_cast<const message::DeviceRefused&>(message).text);
        break;

    case Code::deviceFound:
        onDeviceFound(static_cast<const message::DeviceFound&>(message).deviceName);
        break;

    case Code::updateStatus:
        onStatus(static_cast<const message::UpdateStatus&>(message).status);
        break;

    default:
        break;
    }
}

void Controller::onUpdateUnderWay(std::function<void(bool)> observer)
{
    updateUnderWayObserver = std::move(observer);
}

void Controller::setUpdateUnderWay(bool underWay)
{
    updateUnderWay = underWay;
    if (updateUnderWayObserver)
        updateUnderWayObserver(underWay);
}

void Controller::startUpdate(bool fromPanel)
{
    setUpdateUnderWay(true);
    pedalHeldElsewhere.clear();
    toDownloader(new message::UpdateRequest());

    // The panel's button also rewinds the model and clears the status line; the
    // automatic start needs neither, the model being at its first package already.
    if (fromPanel)
    {
        toModel(new message::UpdateRequest());
        toView(new message::TextMessage({}));
    }
}

void Controller::onPortsChanged()
{
    // During an update the transfer watches the pedal itself; an automatic run has had
    // its one update.
    if (closed || updateUnderWay || (manualMode == 0 && autoUpdateStarted))
        return;
    if (searching)
        searchAgain = true;
    else
        searchForPedal();
}

void Controller::onSearchAnswered()
{
    searching = false;
    if (searchAgain && !updateUnderWay)
        searchForPedal();
}

void Controller::showSearchText(const char* text)
{
    if (verdictShown)
        return;
    if (text != nullptr)
        toView(new message::TextMessage(text));
    else if (searchTextShown)
        toView(new message::TextMessage({}));
    searchTextShown = text != nullptr;
}

void Controller::onDeviceFound(const juce::String& deviceName)
{
    onSearchAnswered();
    toView(new message::DeviceFound(deviceName));
    deviceFound = true;
    foundDeviceName = deviceName;
    const bool inBootMode = isInBootMode(deviceName);
    showSearchText(inBootMode ? nullptr : notInBootModeText);

    if (manualMode != 0 || autoUpdateStarted)
    {
        if (inBootMode)
            toView(new message::UpdateButtonEnable());
        else
            toView(new message::UpdateButtonDisable());
    }
    else if (inBootMode)
    {
        autoUpdateStarted = true;
        startUpdate(false);
    }
}

void Controller::onDeviceNotFound(message::BaseMessage& notFound)
{
    toView(&notFound);
    // The transfer reports a pedal pulled in the middle of it: its verdict follows.
    if (!updateUnderWay)
    {
        onSearchAnswered();
        showSearchText(noPedalText);
    }
    toView(new message::UpdateButtonDisable());
    endAutomaticRunWithoutPedal();
}

bool Controller::isRestartedPedal(const juce::String& deviceName) const
{
    // Restarted with its new firmware, the pedal shows under the name it was found under,
    // without the boot loader's word (the system may decorate it).
    const auto firmwareName = foundDeviceName.replace(bootModeMarker, "", true).trim();
    return firmwareName.isNotEmpty() && deviceName.containsIgnoreCase(firmwareName);
}

void Controller::onDevicesInUse(const juce::StringArray& deviceNames)
{
    // Once the image is sent, the pedal is back under its firmware's name, and the update
    // waits for it: the verdict that follows tells the user what holds it.
    if (updateUnderWay)
    {
        for (const auto& name : deviceNames)
            if (isRestartedPedal(name))
            {
                pedalHeldElsewhere = name;
                return;
            }
        return;
    }

    // Only a pedal in boot mode is the user's business here; other equipment that another
    // program holds is as good as absent.
    for (const auto& name : deviceNames)
        if (isInBootMode(name))
        {
            onSearchAnswered();
            toView(new message::DeviceFound(name));
            showSearchText(inUseText);
            toView(new message::UpdateButtonDisable());
            endAutomaticRunWithoutPedal();
            return;
        }

    auto* notFound = new message::DeviceNotFound();
    onDeviceNotFound(*notFound);
}

void Controller::onDeviceRefused(const juce::String& deviceName)
{
    if (!updateUnderWay)
        onSearchAnswered();
    toView(new message::DeviceFound(deviceName));
    showSearchText(testImageText);
    toView(new message::UpdateButtonDisable());

    // An update asked for cannot happen: it has failed. An automatic run, whose result
    // is a failure until an update succeeds, ends at once, there being nothing it could do.
    if (updateUnderWay)
    {
        result = failure;
        setUpdateUnderWay(false);
    }
    if (manualMode == 0)
        post(new message::CloseRequest());
}

void Controller::endAutomaticRunWithoutPedal()
{
    if (manualMode == 0 && !deviceFound)
    {
        result = failure;
        post(new message::CloseRequest());
    }
}

void Controller::onStatus(int status)
{
    switch (status)
    {
    case message::UpdateStatus::successful:
    case message::UpdateStatus::failed:
    {
        const bool succeeded = status == message::UpdateStatus::successful;
        toView(new message::TextMessage(succeeded ? successText : failureText));
        result = succeeded ? success : failure;
        updateSucceeded = succeeded;
        verdictShown = true;
        setUpdateUnderWay(false);

        // The failure has a cause the user can remove: the last line says which.
        if (!succeeded && pedalHeldElsewhere.isNotEmpty())
        {
            toView(new message::DeviceFound(pedalHeldElsewhere));
            toView(new message::TextMessage(inUseText));
        }

        if (manualMode == 0)
            post(new message::CloseRequest());
        break;
    }

    case message::UpdateStatus::erasing:
        toView(new message::TextMessage(erasingText));
        break;

    case message::UpdateStatus::writing:
        toView(new message::TextMessage(writingText));
        break;

    default:
        break;
    }
}

void Controller::onSvnNumber(const juce::String& svnNumber, int source)
{
    if (source == message::SVNUpdate::fromDevice)
        deviceSvnNumber = svnNumber;
    else if (source == message::SVNUpdate::fromImage)
        firmwareSvnNumber = svnNumber;

    if (deviceSvnNumber == notReported || firmwareSvnNumber == notReported)
        return;

    if (deviceSvnNumber != firmwareSvnNumber)
    {
        toDownloader(new message::SVNNumberRequest());
        return;
    }

    post(new message::ProgressUpdate(1.0));
    post(new message::UpdateStatus(message::UpdateStatus::successful));
}

void Controller::onClose()
{
    if (updateUnderWay)
        result = failure;

    view = nullptr;
    model = nullptr;
    downloader = nullptr;
    closed = true;

    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

void Controller::toView(message::BaseMessage* message)
{
    deliver(view, message);
}

void Controller::toModel(message::BaseMessage* message)
{
    deliver(model, message);
}

void Controller::toDownloader(message::BaseMessage* message)
{
    deliver(downloader, message);
}

void Controller::deliver(message::Listener* peer, message::BaseMessage* message)
{
    if (peer != nullptr)
        peer->post(message);
    else
        // After a close request the peers are gone: the message is dropped, and freed
        // here when nobody else holds it.
        juce::Message::Ptr dropped(message);
}

} // namespace controller
