// The updater as shipped, for trying it without hardware: when no pedal in boot mode is
// attached, it updates a simulated KV48 on an in-process MIDI system instead. Same
// window, same components, same pace. It says on standard output what the pedal does and
// what the window shows, and the verdict with the exit code.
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
#include "pedal/PedalOptions.h"
#include "pedal/PedalRig.h"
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

bool bootModePedalAttached()
{
    for (const auto& port : midi::JucePorts().getInputs())
        if (port.name.containsIgnoreCase("boot"))
            return true;
    return false;
}

/** The pedal's settings from the QUILLEX_PEDAL_ variables; a message for each refused value. */
juce::StringArray pedalSettingsFromEnvironment(pedal::SimulatedPedal::Settings& settings)
{
    juce::StringArray refused;
    for (const auto& option : pedal::PedalOptions::all())
    {
        const auto variable =
            "QUILLEX_PEDAL_" + juce::String(option.name).toUpperCase().replaceCharacter('-', '_');
        const auto* value = std::getenv(variable.toRawUTF8());
        if (value == nullptr)
            continue;
        const auto error = pedal::PedalOptions::set(option.name, value, settings);
        if (error.isNotEmpty())
            refused.add(variable + ": " + error);
    }
    return refused;
}

double speedUpFromEnvironment()
{
    const auto text = juce::SystemStats::getEnvironmentVariable("QUILLEX_SIMULATED_SPEEDUP", {});
    const auto factor = text.getDoubleValue();
    return factor > 0.0 ? factor : 1.0;
}

class SimulatedUpdaterApplication final : public Application
{
public:
    explicit SimulatedUpdaterApplication(pedal::SimulatedPedal::Settings settings)
        : pedalSettings(std::move(settings))
    {
    }

protected:
    std::unique_ptr<midi::MidiIf> createMidiLink() override
    {
        if (bootModePedalAttached())
        {
            say("A pedal in boot mode is attached: updating it.");
            return Application::createMidiLink();
        }

        say("No pedal in boot mode attached: updating a simulated KV48.");
        pedal::PedalRig::Options options;
        options.pedal = pedalSettings;
        options.pedal.report = [](const juce::String& what) { say("pedal: " + what); };
        return std::make_unique<midi::Midi>(false, std::make_unique<pedal::PedalRig>(options));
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
        if (!stream.openedOk() ||
            !png.writeImageToStream(shownWindow->createComponentSnapshot(shownWindow->getLocalBounds()),
                                    stream))
            say("Could not save the screenshot to " + path);
    }

    const pedal::SimulatedPedal::Settings pedalSettings;
    const timing::Pause::ScopedSpeedUp pace{speedUpFromEnvironment()};
    juce::Component::SafePointer<juce::Component> shownWindow;
};

pedal::SimulatedPedal::Settings chosenSettings;

juce::JUCEApplicationBase* createApplication()
{
    return new SimulatedUpdaterApplication(chosenSettings);
}

} // namespace

// The framework's own entry, with the settings checked before anything starts.
int main(int argc, char* argv[])
{
    const auto refused = pedalSettingsFromEnvironment(chosenSettings);
    for (const auto& message : refused)
        std::cerr << message << std::endl;
    if (!refused.isEmpty())
        return 2;

    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
