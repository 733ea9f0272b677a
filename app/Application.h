#pragma once

#include "controller/Controller.h"
#include "downloader/Downloader.h"
#include "midi/MidiIf.h"
#include "model/FirmwareClass.h"
#include "model/Model.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace view
{
class MainUI;
}

/**
    Where the framework hands control to the updater.

    initialise() decides the mode, assembles and wires the components, lets the controller
    post its start-up messages and then runs the message loop itself until the controller
    asks the application to quit. shutdown() hands the controller's result to the
    framework as the exit code: 0 for no failure, -1 for a failure, for a second instance
    and when there is no display to show the window on.
*/
class Application : public juce::JUCEApplication
{
public:
    Application();
    ~Application() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise(const juce::String& commandLineParameters) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;
    void unhandledException(const std::exception* exception, const juce::String& sourceFilename,
                            int lineNumber) override;

    /** Automatic mode: the whole parameter text is the switch, in any letter case. */
    static bool isAutoUpdate(const juce::String& commandLineParameters);

    static constexpr const char* autoUpdateSwitch = "--autoupdate";

protected:
    /** The link to the pedal: over the operating system's MIDI ports. */
    virtual std::unique_ptr<midi::MidiIf> createMidiLink();

private:
    /** Creates every component in its order, wires the controller and starts it. */
    void assemble(bool autoUpdate);

    // Owned for the life of the process and destroyed in the reverse order of
    // declaration: the downloader (and its thread) before the link it uses, and the
    // controller, which every other component posts to, last.
    std::unique_ptr<controller::Controller> controller;
    std::unique_ptr<FirmwareClass> firmware;
    std::unique_ptr<view::MainUI> mainWindow;
    std::unique_ptr<model::Model> model;
    std::unique_ptr<midi::MidiIf> midi;
    std::unique_ptr<downloader::Downloader> downloader;
};
