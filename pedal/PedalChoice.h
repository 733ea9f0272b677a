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

    Only an unmodified run of a build that carries the pedal's real firmware may touch a
    real pedal, and then at the real pace. A run whose pace is set at all (even to the real
    one: only tests set it) would give a real pedal an erase wait and a pace that its boot
    loader cannot follow, or interrupt it halfway, and can leave it without firmware; a run
    that sets the simulated pedal's options or faults means the simulated pedal, and must
    not quietly test another one; and the stand-in image made for tests must never reach a
    pedal. Such runs never open the system's MIDI ports at all, not even to list them, and
    say why.
*/
class PedalChoice
{
public:
    /** How the run and the build differ from a shipped program with the real image. */
    struct Run
    {
        bool paceGiven = false;
        bool pedalSettingsGiven = false;
        bool testImage = false;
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
