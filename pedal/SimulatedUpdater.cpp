// The updater as shipped, for trying it without hardware: when no pedal in boot mode is
// attached, it updates a simulated KV48 on an in-process MIDI system instead. Same
// window, same components, same pace. It says on standard output what the pedal does and
// what the window shows, and the verdict with the exit code. A run with any of the
// settings below, and every run of a build that carries the stand-in test image, never
// touches a real pedal (PedalChoice.h).
//
// Settings of its own, from the environment (the shipped program reads none):
//   QUILLEX_SIMULATED_SPEEDUP     runs the whole schedule this many times faster, for tests
//   QUILLEX_SIMULATED_SCREENSHOT  a PNG file to save the window into as it looks at the end
//   QUILLEX_PEDAL_<OPTION>        the simulated pedal's settings and faults: every option
//                                 of `kv48-pedal --help`, named in capitals with '_' for
//                                 '-' (QUILLEX_PEDAL_COMES_BACK=no for --comes-back=no)
// A value it cannot take ends it at once with exit code 2, naming the variable.
#include "app/Application.h"
#include "midi/Midi.h"
#include "model/EmbeddedImage.h"
#include "pedal/PedalChoice.h"
#include "pedal/PedalOptions.h"
#include "pedal/ReportingView.h"
#include "timing/Pause.h"

#include <cstdlib>
#include <iostream>

namespace
{

void say(const juce::String& line)
{
    std::cout << line << std::endl;
}

/** The run as the environment sets it up, and a message for each value it cannot take. */
struct Setup
{
    pedal::PedalChoice::Run run{false, false, model::embedded::isTestImage};
    double speedUp = 1.0;
    pedal::SimulatedPedal::Settings pedalSettings;
    juce::StringArray refused;
};

void readPedalSettings(Setup& setup)
{
    for (const auto& option : pedal::PedalOptions::all())
    {
        const auto variable =
            "QUILLEX_PEDAL_" + juce::String(option.name).toUpperCase().replaceCharacter('-', '_');
        const auto* value = std::getenv(variable.toRawUTF8());
        if (value == nullptr)
            continue;
        setup.run.pedalSettingsGiven = true;
        const auto error = pedal::PedalOptions::set(option.name, value, setup.pedalSettings);
        if (error.isNotEmpty())
            setup.refused.add(variable + ": " + error);
    }
}

void readSpeedUp(Setup& setup)
{
    const auto* variable = "QUILLEX_SIMULATED_SPEEDUP";
    const auto* text = std::getenv(variable);
    if (text == nullptr)
        return;
    // Only tests set the pace, whatever its value: such a run never drives a real pedal, so
    // that a test can never start a real erase and then stop it halfway.
    setup.run.paceGiven = true;
    // Refused rather than read as the real pace: a run meant to be sped up must not end
    // up at the real pace.
    const auto factor = juce::String(text).getDoubleValue();
    if (factor > 0.0)
        setup.speedUp = factor;
    else
        setup.refused.add(juce::String(variable) + ": a factor above 0 is needed, not \"" + text + "\"");
}

Setup setupFromEnvironment()
{
    Setup setup;
    readPedalSettings(setup);
    readSpeedUp(setup);
    return setup;
}

class SimulatedUpdaterApplication final : public Application
{
public:
    explicit SimulatedUpdaterApplication(Setup setupToUse) : setup(std::move(setupToUse)) {}

protected:
    std::unique_ptr<midi::MidiIf> createMidiLink() override
    {
        pedal::PedalRig::Options rig;
        rig.pedal = setup.pedalSettings;
        rig.pedal.report = [](const juce::String& what) { say("pedal: " + what); };
        return std::make_unique<midi::Midi>(
            false, pedal::PedalChoice::choose(
                       setup.run, [] { return std::make_unique<midi::JucePorts>(); }, rig, say));
    }

    std::unique_ptr<view::ViewInterface> createView(controller::ControllerIF* controller) override
    {
        auto window = Application::createView(controller);
        shownWindow = dynamic_cast<juce::Component*>(window.get());
        return std::make_unique<pedal::ReportingView>(controller, std::move(window), say);
    }

    void shutdown() override
    {
        saveScreenshot();
        Application::shutdown();
        const auto code = getApplicationReturnValue();
        say(juce::String(code == 0 ? "Result: no failure" : "Result: failure") + " (exit code " +
            juce::String(code) + ")");
    }

private:
    /** The window as it looks at the end, for a person on a machine without a screen. */
    void saveScreenshot()
    {
        const auto path = juce::SystemStats::getEnvironmentVariable("QUILLEX_SIMULATED_SCREENSHOT", {});
        if (path.isEmpty() || shownWindow == nullptr)
            return;

        const juce::File file(path);
        file.deleteFile();
        juce::FileOutputStream stream(file);
        juce::PNGImageFormat png;
        // At the scale the system shows the window at (150 % on a screen set so), pixel for
        // pixel what the screen shows.
        const auto* peer = shownWindow->getPeer();
        const auto scale = peer != nullptr ? static_cast<float>(peer->getPlatformScaleFactor()) : 1.0f;
        if (!stream.openedOk() ||
            !png.writeImageToStream(
                shownWindow->createComponentSnapshot(shownWindow->getLocalBounds(), true, scale), stream))
            say("Could not save the screenshot to " + path);
    }

    const Setup setup;
    const timing::Pause::ScopedSpeedUp pace{setup.speedUp};
    juce::Component::SafePointer<juce::Component> shownWindow;
};

Setup chosenSetup;

juce::JUCEApplicationBase* createApplication()
{
    return new SimulatedUpdaterApplication(chosenSetup);
}

} // namespace

// The framework's own entry, with the settings checked before anything starts.
int main(int argc, char* argv[])
{
    chosenSetup = setupFromEnvironment();
    for (const auto& message : chosenSetup.refused)
        std::cerr << message << std::endl;
    if (!chosenSetup.refused.isEmpty())
        return 2;

    juce::JUCEApplicationBase::createInstance = &createApplication;
#if JUCE_WINDOWS
    // The framework reads a Windows program's arguments from the system itself.
    juce::ignoreUnused(argc, argv);
    return juce::JUCEApplicationBase::main();
#else
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
#endif
}
