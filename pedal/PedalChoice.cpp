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
    return !run.paceGiven && !run.pedalSettingsGiven && !run.testImage;
}

std::unique_ptr<midi::Ports> PedalChoice::choose(const Run& run, const SystemPorts& systemPorts,
                                                 const PedalRig::Options& rig, const Say& say)
{
    if (!mayUseSystemPorts(run))
    {
        juce::StringArray why;
        if (run.testImage)
            why.add("this build carries the test image, not the pedal's firmware");
        if (run.paceGiven)
            why.add("this run sets the pedal's pace");
        if (run.pedalSettingsGiven)
            why.add("this run sets the simulated pedal's options");
        say("The system's MIDI ports are left alone, a real pedal is never updated this way (" +
            why.joinIntoString("; ") + "). Updating a simulated KV48.");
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
