#include "pedal/SystemPorts.h"

namespace pedal
{

SystemPorts::SystemPorts(Listener listenerToTell)
    : listener(std::move(listenerToTell)), portThread([this] { runRequests(); })
{
}

SystemPorts::~SystemPorts()
{
    withdraw();
    {
        const std::lock_guard<std::mutex> guard(requestLock);
        stopping = true;
    }
    requestsChanged.notify_all();
    portThread.join();
}

void SystemPorts::present(const juce::String& portName, Receiver& device)
{
    const std::lock_guard<std::mutex> guard(requestLock);
    requests.push_back({true, portName, &device, generation});
    requestsChanged.notify_all();
}

void SystemPorts::withdraw()
{
    const std::lock_guard<std::recursive_mutex> delivery(deliveryLock);
    const std::lock_guard<std::mutex> sending(outputLock);
    receiver = nullptr;
    accepting = false;

    const std::lock_guard<std::mutex> guard(requestLock);
    ++generation; // a pair asked for before this moment must not take messages any more
    requests.push_back({false, {}, nullptr, generation});
    requestsChanged.notify_all();
}

void SystemPorts::send(const juce::MidiMessage& message)
{
    const std::lock_guard<std::mutex> guard(outputLock);
    if (accepting)
        output->sendMessageNow(message);
}

void SystemPorts::handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto arrivedMs = juce::Time::getMillisecondCounterHiRes();
    const std::lock_guard<std::recursive_mutex> guard(deliveryLock);
    if (receiver != nullptr)
        receiver->receive(message, arrivedMs);
}

void SystemPorts::runRequests()
{
    std::unique_lock<std::mutex> guard(requestLock);
    while (true)
    {
        requestsChanged.wait(guard, [this] { return stopping || !requests.empty(); });
        if (requests.empty())
            return;

        const auto request = requests.front();
        requests.pop_front();
        if (request.create && request.generation != generation)
            continue; // withdrawn again before it was made
        guard.unlock();
        if (request.create)
            create(request);
        else
            destroy();
        guard.lock();
    }
}

void SystemPorts::create(const Request& request)
{
    auto newInput = juce::MidiInput::createNewDevice(request.name, this);
    auto newOutput = juce::MidiOutput::createNewDevice(request.name);
    if (newInput == nullptr || newOutput == nullptr)
    {
        if (listener)
            listener(Change::failed, request.name);
        return;
    }

    input = std::move(newInput);
    {
        const std::lock_guard<std::recursive_mutex> delivery(deliveryLock);
        const std::lock_guard<std::mutex> sending(outputLock);
        output = std::move(newOutput);
        const std::lock_guard<std::mutex> guard(requestLock);
        if (request.generation == generation)
        {
            receiver = request.receiver;
            accepting = true;
        }
    }
    input->start();
    currentName = request.name;

    if (listener)
        listener(Change::appeared, currentName);
}

void SystemPorts::destroy()
{
    if (input == nullptr)
        return;

    std::unique_ptr<juce::MidiOutput> oldOutput;
    {
        const std::lock_guard<std::mutex> sending(outputLock);
        oldOutput = std::move(output);
    }
    // Outside every lock of ours: destroying the input waits for a delivery in progress.
    input.reset();
    oldOutput.reset();

    if (listener)
        listener(Change::vanished, currentName);
}

} // namespace pedal
