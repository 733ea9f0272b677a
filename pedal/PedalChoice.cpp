#include "pedal/PedalChoice.h"

#include "controller/Controller.h"

namespace pedal
{

namespace
{
bool bootModePedalAmong(midi::Ports& ports)
{
    for (const auto& port : ports.getInputs())
        if (controller::Controller::isInBootMode(port.name))
            return true;
    return false;
}
} // namespace

bool PedalChoice::mayUseSystemPorts(const Run& run)
{
    return run.speedUp == 1.0 && !run.pedalSettingsGiven;
}

std::unique_ptr<midi::Ports> PedalChoice::choose(const Run& run, const SystemPorts& systemPorts,
                                                 const PedalRig::Options& rig, const Say& say)
{
    if (!mayUseSystemPorts(run))
    {
        say(juce::String("This run ") +
            (run.speedUp != 1.0 ? "changes the pedal's pace" : "sets the simulated pedal's options") +
            ": the system's MIDI ports are left alone, a real pedal is never updated this way. "
            "Updating a simulated KV48.");
    }
    else if (auto ports = systemPorts(); ports != nullptr && bootModePedalAmong(*ports))
    {
        say("A pedal in boot mode is attached: updating it.");
        return ports;
    }
    else
    {
        say("No pedal in boot mode attached: updating a simulated KV48.");
    }
    return std::make_unique<PedalRig>(rig);
}

} // namespace pedal
