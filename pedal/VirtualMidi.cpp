#include "pedal/VirtualMidi.h"

#include <algorithm>

namespace pedal
{

namespace
{
constexpr const char* inputDirection = "in";
constexpr const char* outputDirection = "out";
} // namespace

/** A device's port pair on the virtual system. */
class VirtualPair final : public PedalPorts
{
public:
    VirtualPair(VirtualMidi& systemToUse, int slotToUse) : system(systemToUse), slot(slotToUse) {}
    ~VirtualPair() override { withdraw(); }

    void present(const juce::String& name, Receiver& receiver) override
    {
        system.present(slot, name, receiver);
    }
    void withdraw() override { system.withdraw(slot); }
    void send(const juce::MidiMessage& message) override { system.sendToHost(slot, message); }

private:
    VirtualMidi& system;
    const int slot;
};

class VirtualInput final : public midi::InputPort
{
public:
    VirtualInput(VirtualMidi& systemToUse, int handleToUse, juce::String portName)
        : system(systemToUse), handle(handleToUse), name(std::move(portName))
    {
    }
    ~VirtualInput() override { system.closeInput(handle); }

    void start() override { system.setStarted(handle, true); }
    void stop() override { system.setStarted(handle, false); }
    juce::String getName() const override { return name; }

private:
    VirtualMidi& system;
    const int handle;
    const juce::String name;
};

class VirtualOutput final : public midi::OutputPort
{
public:
    VirtualOutput(VirtualMidi& systemToUse, int slotToUse, int generationToUse)
        : system(systemToUse), slot(slotToUse), generation(generationToUse)
    {
        system.note("open", outputDirection, slot, generation);
    }
    ~VirtualOutput() override { system.note("close", outputDirection, slot, generation); }

    void sendMessageNow(const juce::MidiMessage& message) override
    {
        system.sendToDevice(slot, generation, message);
    }

private:
    VirtualMidi& system;
    const int slot;
    const int generation;
};

class VirtualHostPorts final : public midi::Ports
{
public:
    explicit VirtualHostPorts(VirtualMidi& systemToUse) : system(systemToUse) {}
    ~VirtualHostPorts() override { system.setListener(this, {}); }

    juce::Array<juce::MidiDeviceInfo> getInputs() override { return system.list(inputDirection); }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override { return system.list(outputDirection); }

    std::unique_ptr<midi::InputPort> openInput(const juce::String& identifier,
                                               juce::MidiInputCallback* callback) override
    {
        int slot = 0, generation = 0;
        juce::String name;
        if (!system.findOpenable(identifier, inputDirection, slot, generation, name))
            return nullptr;
        return std::make_unique<VirtualInput>(system, system.openInput(slot, generation, callback), name);
    }

    std::unique_ptr<midi::OutputPort> openOutput(const juce::String& identifier) override
    {
        int slot = 0, generation = 0;
        juce::String name;
        if (!system.findOpenable(identifier, outputDirection, slot, generation, name))
            return nullptr;
        return std::make_unique<VirtualOutput>(system, slot, generation);
    }

    void watchChanges(std::function<void()> listener) override
    {
        system.setListener(this, std::move(listener));
    }

private:
    VirtualMidi& system;
};

VirtualMidi::VirtualMidi() : deliverer([this] { deliverLoop(); }) {}

VirtualMidi::~VirtualMidi()
{
    {
        const std::lock_guard<std::mutex> lock(queueLock);
        stopping = true;
    }
    queueChanged.notify_all();
    deliveredChanged.notify_all();
    deliverer.join();
}

std::unique_ptr<PedalPorts> VirtualMidi::addDevice(Naming naming)
{
    const std::lock_guard<std::mutex> lock(stateLock);
    slots.emplace_back();
    slots.back().naming = std::move(naming);
    return std::make_unique<VirtualPair>(*this, static_cast<int>(slots.size()) - 1);
}

void VirtualMidi::setInUseElsewhere(int device, Held held)
{
    const std::lock_guard<std::mutex> lock(stateLock);
    slots.at(static_cast<std::size_t>(device)).heldElsewhere = held;
}

void VirtualMidi::leaveOutOfListings(int device, int listings)
{
    const std::lock_guard<std::mutex> lock(stateLock);
    slots.at(static_cast<std::size_t>(device)).listingsToMiss = listings;
}

std::unique_ptr<midi::Ports> VirtualMidi::hostPorts()
{
    return std::make_unique<VirtualHostPorts>(*this);
}

std::vector<juce::String> VirtualMidi::hostEvents() const
{
    std::vector<juce::String> names;
    for (const auto& event : timedHostEvents())
        names.push_back(event.what);
    return names;
}

std::vector<VirtualMidi::HostEvent> VirtualMidi::timedHostEvents() const
{
    const std::lock_guard<std::mutex> lock(stateLock);
    return events;
}

void VirtualMidi::note(const char* what, const char* direction, int slot, int generation)
{
    const std::lock_guard<std::mutex> lock(stateLock);
    noteLocked(what, direction, slot, generation);
}

void VirtualMidi::noteLocked(const char* what, const char* direction, int slot, int generation)
{
    events.push_back({juce::String(what) + " " + identifier(direction, slot, generation),
                      juce::Time::getMillisecondCounterHiRes()});
}

juce::String VirtualMidi::identifier(const char* direction, int slot, int generation)
{
    return juce::String(direction) + "-" + juce::String(slot) + "-" + juce::String(generation);
}

juce::String VirtualMidi::portName(const Slot& slot, const char* direction)
{
    return slot.naming ? slot.naming(slot.name, juce::String(direction) == inputDirection) : slot.name;
}

juce::Array<juce::MidiDeviceInfo> VirtualMidi::list(const char* direction)
{
    const std::lock_guard<std::mutex> lock(stateLock);
    juce::Array<juce::MidiDeviceInfo> ports;
    for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot)
        if (slots[slot].listingsToMiss > 0)
            --slots[slot].listingsToMiss;
        else if (slots[slot].present)
            ports.add(
                {portName(slots[slot], direction), identifier(direction, slot, slots[slot].generation)});
    return ports;
}

bool VirtualMidi::findOpenable(const juce::String& id, const char* direction, int& slot, int& generation,
                               juce::String& name)
{
    const auto held = juce::String(direction) == inputDirection ? Held::input : Held::output;
    const std::lock_guard<std::mutex> lock(stateLock);
    for (int candidate = 0; candidate < static_cast<int>(slots.size()); ++candidate)
    {
        const auto& entry = slots[candidate];
        const bool heldElsewhere = entry.heldElsewhere == held || entry.heldElsewhere == Held::both;
        if (entry.present && !heldElsewhere && identifier(direction, candidate, entry.generation) == id)
        {
            slot = candidate;
            generation = entry.generation;
            name = portName(entry, direction);
            return true;
        }
    }
    return false;
}

void VirtualMidi::present(int slot, const juce::String& name, Receiver& receiver)
{
    {
        const std::lock_guard<std::mutex> lock(stateLock);
        auto& entry = slots[static_cast<std::size_t>(slot)];
        entry.name = name;
        entry.receiver = &receiver;
        entry.present = true;
        ++entry.generation;
    }
    tellListeners();
}

void VirtualMidi::withdraw(int slot)
{
    bool wasPresent = false;
    {
        const std::lock_guard<std::mutex> lock(stateLock);
        auto& entry = slots[static_cast<std::size_t>(slot)];
        wasPresent = entry.present;
        entry.present = false;
        entry.receiver = nullptr;
    }
    if (wasPresent)
        tellListeners();
}

void VirtualMidi::setListener(const void* host, std::function<void()> listener)
{
    const std::lock_guard<std::mutex> lock(listenerLock);
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [host](const auto& entry) { return entry.first == host; }),
                    listeners.end());
    if (listener)
        listeners.emplace_back(host, std::move(listener));
}

void VirtualMidi::tellListeners()
{
    const std::lock_guard<std::mutex> lock(listenerLock);
    for (const auto& entry : listeners)
        entry.second();
}

void VirtualMidi::sendToHost(int slot, const juce::MidiMessage& message)
{
    int generation = 0;
    {
        const std::lock_guard<std::mutex> lock(stateLock);
        const auto& entry = slots[static_cast<std::size_t>(slot)];
        if (!entry.present)
            return;
        generation = entry.generation;
    }
    {
        const std::lock_guard<std::mutex> lock(queueLock);
        queue.push_back({slot, generation, message});
        ++queued;
    }
    queueChanged.notify_one();
}

void VirtualMidi::sendToDevice(int slot, int generation, const juce::MidiMessage& message)
{
    const auto sentAt = juce::Time::getMillisecondCounterHiRes();
    Receiver* receiver = nullptr;
    {
        const std::lock_guard<std::mutex> lock(stateLock);
        const auto& entry = slots[static_cast<std::size_t>(slot)];
        // A port that has vanished swallows what is sent to it, as a driver does.
        if (entry.present && entry.generation == generation)
            receiver = entry.receiver;
    }
    if (receiver != nullptr)
        receiver->receive(message, sentAt);
    awaitDeliveries();
}

void VirtualMidi::awaitDeliveries()
{
    std::unique_lock<std::mutex> lock(queueLock);
    const auto target = queued;
    deliveredChanged.wait(lock, [&] { return stopping || delivered >= target; });
}

int VirtualMidi::openInput(int slot, int generation, juce::MidiInputCallback* callback)
{
    const std::lock_guard<std::mutex> lock(stateLock);
    noteLocked("open", inputDirection, slot, generation);
    inputs.push_back(std::make_unique<OpenInput>(OpenInput{slot, generation, callback}));
    return static_cast<int>(inputs.size()) - 1;
}

void VirtualMidi::setStarted(int input, bool started)
{
    {
        const std::lock_guard<std::mutex> lock(stateLock);
        auto& entry = *inputs[static_cast<std::size_t>(input)];
        entry.started = started;
        noteLocked(started ? "start" : "stop", inputDirection, entry.slot, entry.generation);
    }
    // Waits out a delivery that may be running, so that none runs after stop() returns.
    const std::lock_guard<std::mutex> barrier(deliveryLock);
}

void VirtualMidi::closeInput(int input)
{
    {
        const std::lock_guard<std::mutex> lock(stateLock);
        auto& entry = inputs[static_cast<std::size_t>(input)];
        noteLocked("close", inputDirection, entry->slot, entry->generation);
        entry.reset();
    }
    const std::lock_guard<std::mutex> barrier(deliveryLock);
}

void VirtualMidi::deliverLoop()
{
    for (;;)
    {
        Pending pending;
        {
            std::unique_lock<std::mutex> lock(queueLock);
            queueChanged.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            pending = std::move(queue.front());
            queue.pop_front();
        }

        const std::lock_guard<std::mutex> delivering(deliveryLock);
        std::vector<juce::MidiInputCallback*> callbacks;
        {
            const std::lock_guard<std::mutex> lock(stateLock);
            for (const auto& input : inputs)
                if (input != nullptr && input->started && input->slot == pending.slot &&
                    input->generation == pending.generation)
                    callbacks.push_back(input->callback);
        }
        for (auto* callback : callbacks)
            callback->handleIncomingMidiMessage(nullptr, pending.message);

        {
            const std::lock_guard<std::mutex> lock(queueLock);
            ++delivered;
        }
        deliveredChanged.notify_all();
    }
}

} // namespace pedal
