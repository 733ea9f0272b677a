#include "pedal/QueuedPorts.h"

namespace pedal
{

QueuedPorts::QueuedPorts(Listener listenerToTell)
    : listener(std::move(listenerToTell)), portThread([this] { runRequests(); })
{
}

QueuedPorts::~QueuedPorts()
{
    // The derived class has stopped the port thread (stop()): its operations are gone.
    jassert(!portThread.joinable());
}

void QueuedPorts::stop()
{
    withdraw();
    {
        const std::lock_guard<std::mutex> guard(requestLock);
        stopping = true;
    }
    requestsChanged.notify_all();
    portThread.join();
}

void QueuedPorts::present(const juce::String& portName, Receiver& device)
{
    const std::lock_guard<std::mutex> guard(requestLock);
    requests.push_back({true, portName, &device, generation});
    requestsChanged.notify_all();
}

void QueuedPorts::withdraw()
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

void QueuedPorts::send(const juce::MidiMessage& message)
{
    const std::lock_guard<std::mutex> guard(outputLock);
    if (accepting)
        write(message);
}

void QueuedPorts::deliver(const juce::MidiMessage& message, double arrivedMs)
{
    const std::lock_guard<std::recursive_mutex> guard(deliveryLock);
    if (receiver != nullptr)
        receiver->receive(message, arrivedMs);
}

void QueuedPorts::runRequests()
{
    std::unique_lock<std::mutex> guard(requestLock);
    while (true)
    {
        requestsChanged.wait(guard, [this] { return stopping || !requests.empty(); });
        if (requests.empty())
            return;

        const auto request = requests.front();
        requests.pop_front();
        if (request.opening && request.generation != generation)
            continue; // withdrawn again before it was opened
        guard.unlock();
        if (request.opening)
            openPair(request);
        else
            closePair();
        guard.lock();
    }
}

void QueuedPorts::openPair(const Request& request)
{
    jassert(!pairOpen); // presented twice without a withdrawal between

    const auto failure = open(request.name);
    if (failure.isNotEmpty())
    {
        tell(Change::failed, failure);
        return;
    }

    // The pair takes messages only if nobody withdrew it while it was being opened.
    // Until then send() left it alone (accepting was false), so opening needs no lock.
    bool withdrawn = false;
    {
        const std::lock_guard<std::recursive_mutex> delivery(deliveryLock);
        const std::lock_guard<std::mutex> sending(outputLock);
        const std::lock_guard<std::mutex> guard(requestLock);
        withdrawn = request.generation != generation;
        if (!withdrawn)
        {
            receiver = request.receiver;
            accepting = true;
        }
    }
    if (withdrawn)
    {
        // The withdrawal queued after this request then finds nothing open.
        close();
        tell(Change::withdrawn, request.name);
        return;
    }
    pairOpen = true;
    currentName = request.name;
    start();
    tell(Change::appeared, currentName);
}

void QueuedPorts::closePair()
{
    if (!pairOpen)
        return;
    // withdraw() stopped the writing before it queued this, and close() waits for a
    // delivery in progress: outside every lock of ours.
    close();
    pairOpen = false;
    tell(Change::vanished, currentName);
}

void QueuedPorts::tell(Change change, const juce::String& text) const
{
    if (listener)
        listener(change, text);
}

} // namespace pedal
