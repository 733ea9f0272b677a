#include "downloader/Downloader.h"

#include "messages/Messages.h"
#include "midi/SysExProtocol.h"
#include "timing/Pause.h"

namespace downloader
{

using timing::Pause;

Downloader::Downloader(controller::ControllerIF* controllerToPostTo, midi::MidiIf* link, bool autoUpdateToUse,
                       bool waitForAcksToUse, bool withSuffixToUse, bool svnAsNumberToUse)
    : DownloaderInterface(controllerToPostTo), juce::Thread("Downloader"), midi(link),
      autoUpdate(autoUpdateToUse), waitForAcks(waitForAcksToUse), withSuffix(withSuffixToUse),
      svnAsNumber(svnAsNumberToUse)
{
    midi->watchPorts([this] { controller->post(new message::PortsChanged()); });
}

Downloader::~Downloader()
{
    midi->watchPorts({});
    stopThread(stopTimeoutMs);
}

void Downloader::handle(message::BaseMessage& message)
{
    using message::Code;

    switch (message.type)
    {
    case Code::updateRequest:
        if (!mayWriteToPedal())
        {
            refusePedal();
            break;
        }
        controller->post(new message::NextPackageRequest());
        state = SendErase;
        break;

    case Code::nextPackageResponse:
    {
        const auto& response = static_cast<const message::NextPackageResponse&>(message);
        if (response.packageIndex < response.packageCount)
        {
            packageCount = response.packageCount;
            {
                const juce::ScopedLock lock(queueLock);
                packageQueue.add(response.data);
            }
            controller->post(new message::NextPackageRequest());
        }
        else if (!isThreadRunning())
        {
            startThread();
        }
        break;
    }

    case Code::midiIdResponse:
    {
        midiId = static_cast<const message::MidiIdResponse&>(message).midiId;
        if (openHoldingTheMessageThread(midiId))
        {
            if (!mayWriteToPedal())
            {
                refusePedal();
                break;
            }
            juce::String name;
            midi->getDeviceName(name);
            controller->post(new message::DeviceFound(name));
        }
        else
        {
            juce::StringArray inUse;
            midi->getDevicesInUse(inUse);
            if (inUse.isEmpty())
                controller->post(new message::DeviceNotFound());
            else
                controller->post(new message::DevicesInUse(inUse));
        }
        break;
    }

    case Code::svnNumberRequest:
        startSecondReading();
        break;

    case Code::openMidiDevice:
        deviceReopened =
            openHoldingTheMessageThread(static_cast<const message::OpenMidiDevice&>(message).midiId);
        midi->getDevicesInUse(heldElsewhere);
        reopenHandled.signal();
        break;

    default:
        break;
    }
}

bool Downloader::mayWriteToPedal()
{
    return !onlySimulatedPedals || midi->isSimulatedPedal();
}

bool Downloader::openHoldingTheMessageThread(std::uint16_t id)
{
    if (showPendingBeforeHolding)
        showPendingBeforeHolding();
    return midi->openDevice(id);
}

void Downloader::refusePedal()
{
    juce::String name;
    midi->getDeviceName(name);
    controller->post(new message::DeviceRefused(name));
}

void Downloader::startSecondReading()
{
    // The controller asks only once the thread has posted its last reading, which is the
    // thread's last act: it has ended, or is about to. A thread still at work past the
    // bound (held in a call to the link, or busy with a transfer the request came too
    // early for) leaves no reading to be made: the update has failed, and the controller
    // must hear so, or automatic mode would never end.
    if (!waitForThreadToExit(stopTimeoutMs))
    {
        postStatus(message::UpdateStatus::failed);
        return;
    }
    secondReading = true;
    startThread();
}

void Downloader::readSvnNumberAgain()
{
    // Each reading spends one of the attempts that the transfer's own reading left over.
    if (!Pause::sleep(svnRetryPauseMs))
        return;
    for (;;)
    {
        if (retriesLeft <= 0)
        {
            postStatus(message::UpdateStatus::failed);
            return;
        }
        --retriesLeft;
        if (querySvnNumber() || failIfPedalVanished() || !Pause::sleep(svnRetryPauseMs))
            return;
    }
}

juce::Array<std::uint8_t> Downloader::requestToPedal(midi::protocol::Command command, bool longForm)
{
    // Addressed to the pedal the link holds, not to the id this downloader was last given.
    const auto id = static_cast<std::uint16_t>((midi->getDeviceId() << 8) | midi->getModelId());
    return midi::protocol::request(id, command, longForm);
}

bool Downloader::querySvnNumber()
{
    juce::Array<std::uint8_t> reply;
    if (!midi->sendAndReceive(requestToPedal(midi::protocol::svnNumberRequest, withSuffix), reply,
                              replyPolls))
        return false;

    // A reply that holds no SVN number counts as no reply, so that the attempts go on.
    const auto svnNumber = midi::protocol::decodeSvnNumber(reply, svnAsNumber);
    if (!svnNumber)
        return false;

    controller->post(new message::SVNUpdate(message::SVNUpdate::fromDevice, *svnNumber));
    return true;
}

void Downloader::sendFinish()
{
    juce::Array<std::uint8_t> ignoredReply;
    midi->sendAndReceive(requestToPedal(midi::protocol::finish, false), ignoredReply, replyPolls);
}

void Downloader::run()
{
    if (secondReading.exchange(false))
    {
        readSvnNumberAgain();
        return;
    }

    packagesSent = 0;
    progress = 0.0;

    while (!threadShouldExit())
        if (performStep())
            return;
}

bool Downloader::performStep()
{
    switch (state)
    {
    case SendErase:
        return sendErase();
    case WaitErase:
        return waitErase();
    case SendPackage:
        return sendPackage();
    case Reconnect:
        return reconnect();
    case CheckSvn:
        checkSvn();
        return true;
    case WaitAck:
        return waitAck();
    case SendFinish:
        sendFinish();
        state = SendPackage;
        return false;
    default:
        // Nothing to do: look again shortly, without holding a core.
        Pause::sleep(idleRecheckMs);
        return false;
    }
}

bool Downloader::sendErase()
{
    // Looked at once more where the image leaves: the pedal may have been opened anew
    // since the update was asked for.
    if (!mayWriteToPedal())
    {
        state = Idle;
        refusePedal();
        return true;
    }
    midi->sendSysEx(takeNextPackage());
    erasePolls = 0;
    state = WaitErase;
    return false;
}

bool Downloader::waitErase()
{
    if (failIfPedalVanished())
        return true;
    postStatus(message::UpdateStatus::erasing);

    if (waitForAcks)
    {
        if (midi->pollEraseDone())
        {
            postStatus(message::UpdateStatus::writing);
            state = SendPackage;
            return false;
        }
        if (erasePolls >= erasePasses)
        {
            state = Idle;
            postStatus(message::UpdateStatus::failed);
            return false;
        }
        return countErasePass();
    }

    if (erasePolls >= erasePasses)
    {
        postStatus(message::UpdateStatus::writing);
        state = SendPackage;
        return false;
    }
    return countErasePass();
}

bool Downloader::countErasePass()
{
    ++erasePolls;
    progress += erasePassProgress;
    postProgress();
    return !Pause::sleep(erasePassMs);
}

bool Downloader::sendPackage()
{
    if (queuedPackages() == 0)
    {
        state = Reconnect;
        return false;
    }
    if (failIfPedalVanished())
        return true;

    midi->sendSysEx(takeNextPackage());
    ++packagesSent;
    progress =
        (static_cast<double>(packagesSent) / static_cast<double>(packageCount.load()) * 90.0 + 10.0) / 100.0;
    postProgress();

    if (waitForAcks)
    {
        state = WaitAck;
        return false;
    }
    return !Pause::sleep(autoUpdate ? automaticPaceMs : manualPaceMs);
}

bool Downloader::waitAck()
{
    if (midi->waitPackageAck(ackTimeoutMs))
    {
        state = packagesSent == packageCount - 1 ? SendFinish : SendPackage;
        return false;
    }
    if (threadShouldExit())
        return true;

    state = Idle;
    postStatus(message::UpdateStatus::failed);
    return false;
}

bool Downloader::reconnect()
{
    midi->closeDevice();
    if (!Pause::sleep(reconnectPauseMs))
        return true;

    retriesLeft = reconnectAttempts;
    deviceReopened = false;

    for (;;)
    {
        // Ports are opened on the message thread; this thread keeps off the link meanwhile.
        reopenHandled.reset();
        post(new message::OpenMidiDevice(midiId));
        if (!Pause::sleep(reconnectPauseMs) || !awaitReopen())
            return true;

        if (deviceReopened)
        {
            state = CheckSvn;
            return false;
        }

        if (--retriesLeft > 0)
            continue;

        progress += failedReconnectProgress;
        postProgress();
        // Another program that took the pedal's ports as they came back keeps it from us
        // until the user quits that program: the controller must hear that before the
        // verdict, to tell the user.
        if (!heldElsewhere.isEmpty())
            controller->post(new message::DevicesInUse(heldElsewhere));
        postStatus(message::UpdateStatus::failed);
        return progress >= 1.0;
    }
}

bool Downloader::awaitReopen()
{
    // With many port pairs to probe, opening takes longer than the pause: judging the
    // attempt, or posting the next one, before the handler is done would let this thread
    // use the link while the message thread is still replacing its ports.
    while (!Pause::wait(reopenHandled, reconnectPauseMs))
        if (threadShouldExit())
            return false;
    return true;
}

void Downloader::checkSvn()
{
    retriesLeft = svnAttempts;
    auto answered = querySvnNumber();

    while (!answered)
    {
        if (failIfPedalVanished() || !Pause::sleep(svnRetryPauseMs))
            return;
        if (--retriesLeft <= 0)
            break;
        answered = querySvnNumber();
    }

    if (!answered && !threadShouldExit())
        postStatus(message::UpdateStatus::failed);
}

bool Downloader::failIfPedalVanished()
{
    // One look can miss a pedal that is there (a listing that skips a device whose query
    // failed for a moment); only a second look, a moment later, tells it is gone.
    // Abandoning a pedal half written on a false alarm costs more than noticing an
    // unplugging this much later.
    if (midi->isDevicePresent())
        return false;
    if (!Pause::sleep(absenceConfirmationMs))
        return true;
    if (midi->isDevicePresent())
        return false;

    // Unplugged: whatever is sent now goes nowhere, and no answer will come. The bar stays
    // where the pedal left it, the pedal is shown as gone, and the update has failed.
    state = Idle;
    controller->post(new message::DeviceNotFound());
    postStatus(message::UpdateStatus::failed);
    return true;
}

juce::Array<std::uint8_t> Downloader::takeNextPackage()
{
    const juce::ScopedLock lock(queueLock);
    return packageQueue.isEmpty() ? juce::Array<std::uint8_t>() : packageQueue.removeAndReturn(0);
}

int Downloader::queuedPackages() const
{
    const juce::ScopedLock lock(queueLock);
    return packageQueue.size();
}

void Downloader::postStatus(int status)
{
    controller->post(new message::UpdateStatus(status));
}

void Downloader::postProgress()
{
    controller->post(new message::ProgressUpdate(progress));
}

} // namespace downloader
