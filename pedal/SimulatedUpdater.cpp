// The updater as shipped, for trying it without hardware: when no pedal in boot mode is
// attached, it updates a simulated KV48 on an in-process MIDI system instead. Same
// window, same components, same pace. It says on standard output what the pedal does and
// what the window shows, and the verdict with the exit code.
//
// Settings of its own, from the environment (the shipped program reads none):
//   QUILLEX_SIMULATED_SPEEDUP     runs the whole schedule this many times faster, for tests
//   QUILLEX_SIMULATED_SCREENSHOT  a PNG file to save the window into as it looks at the end
#include "app/Application.h"
#include "midi/Midi.h"
#include "pedal/PedalRig.h"
#include "pedal/ReportingView.h"
#include "timing/Pause.h"

#include <iostream>
#include <optional>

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

double speedUpFromEnvironment()
{
    const auto text = juce::SystemStats::getEnvironmentVariable("QUILLEX_SIMULATED_SPEEDUP", {});
    const auto factor = text.getDoubleValue();
    return factor > 0.0 ? factor : 1.0;
}

class SimulatedUpdaterApplication final : public Application
{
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

    const timing::Pause::ScopedSpeedUp pace{speedUpFromEnvironment()};
    juce::Component::SafePointer<juce::Component> shownWindow;
};

} // namespace

START_JUCE_APPLICATION(SimulatedUpdaterApplication)
