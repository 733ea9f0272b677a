// The updater as shipped, for trying it without hardware: when no pedal in boot mode is
// attached, it updates a simulated KV48 on an in-process MIDI system instead, and says on
// standard output what the pedal does. Same window, same components, same pace.
#include "app/Application.h"
#include "midi/Midi.h"
#include "pedal/PedalRig.h"

#include <iostream>

namespace
{

bool bootModePedalAttached()
{
    for (const auto& port : juce::MidiInput::getAvailableDevices())
        if (port.name.containsIgnoreCase("boot"))
            return true;
    return false;
}

class SimulatedUpdaterApplication final : public Application
{
protected:
    std::unique_ptr<midi::MidiIf> createMidiLink() override
    {
        if (bootModePedalAttached())
        {
            std::cout << "A pedal in boot mode is attached: updating it." << std::endl;
            return Application::createMidiLink();
        }

        std::cout << "No pedal in boot mode attached: updating a simulated KV48 (about 80 s)." << std::endl;
        pedal::PedalRig::Options options;
        options.pedal.report = [](const juce::String& what) { std::cout << "pedal: " << what << std::endl; };
        return std::make_unique<midi::Midi>(false, std::make_unique<pedal::PedalRig>(options));
    }

    void shutdown() override
    {
        Application::shutdown();
        const auto code = getApplicationReturnValue();
        std::cout << (code == 0 ? "Result: no failure" : "Result: failure") << " (exit code " << code << ")"
                  << std::endl;
    }
};

} // namespace

START_JUCE_APPLICATION(SimulatedUpdaterApplication)
