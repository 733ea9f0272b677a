#pragma once

#include "midi/Ports.h"
#include "pedal/PedalRig.h"

#include <functional>
#include <memory>

namespace pedal
{

/**
    Which pedal the simulated build updates: a real pedal in boot mode on the system's
    MIDI ports, or the simulated one.

    Only an unmodified run may touch a real pedal, and then at the real pace. A run whose
    schedule is sped up (or slowed down) would give a real pedal an erase wait and a pace
    that its boot loader cannot follow, and can leave it without firmware; a run that
    sets the simulated pedal's options or faults means the simulated pedal, and must not
    quietly test another one. Such runs never open the system's MIDI ports at all, not
    even to list them, and say so.
*/
class PedalChoice
{
public:
    /** How the run was modified from the shipped program's behaviour. */
    struct Run
    {
        double speedUp = 1.0;
        bool pedalSettingsGiven = false;
    };

    using SystemPorts = std::function<std::unique_ptr<midi::Ports>()>;
    using Say = std::function<void(const juce::String&)>;

    /** True when the run may update a pedal on the system's ports. */
    static bool mayUseSystemPorts(const Run& run);

    /**
        The ports to update on: those that `systemPorts` makes when the run may use them
        and a port named for boot mode is among them, else a simulated pedal built from
        `rig`. Says which, and why.
    */
    static std::unique_ptr<midi::Ports> choose(const Run& run, const SystemPorts& systemPorts,
                                               const PedalRig::Options& rig, const Say& say);
};

} // namespace pedal
