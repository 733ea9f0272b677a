#pragma once

#include "app/Assembly.h"
#include "platform/InstanceLock.h"
#include "platform/PendingRepaints.h"
#include "platform/PendingWindowEvents.h"
#include "platform/QuitRequests.h"
#include "platform/SessionEndBlock.h"
#include "platform/SleepBlock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/**
    Where the framework hands control to the updater.

    initialise() decides the mode, assembles and wires the components, lets the controller
    post its start-up messages and then runs the message loop itself until the controller
    asks the application to quit. shutdown() hands the controller's result to the
    framework as the exit code: 0 for no failure, -1 for a failure, for a second instance
    (whichever user started either copy: InstanceLock.h; it brings the running copy's
    window forward first: RunningCopy.h) and when there is no display to show the window
    on.

    A request to stop from outside (the requests that reach no window:
    platform/QuitRequests.h) takes the close button's way: it becomes a close request to
    the controller, so that an update it interrupts ends in -1, never in a false 0.

    The end of the user's session (a log-off, a restart, a restart for the system's
    updates) reaches the application as systemRequestedQuit, which the framework turns
    into the system's answer. While an update writes the pedal the answer is no, with the
    reason the system shows the user (platform/SessionEndBlock.h) for as long as the
    update has no verdict; otherwise the program ends at once, with the verdict it has.
    For the same span the computer is kept from sleeping and from shutting down, where
    the system lets the program ask it (platform/SleepBlock.h).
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
    /** The session is ending (Windows asks each window), or the controller has closed. */
    void systemRequestedQuit() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;
    void unhandledException(const std::exception* exception, const juce::String& sourceFilename,
                            int lineNumber) override;

    /** Automatic mode: the switch, in any letter case, is the one and only argument. */
    static bool isAutoUpdate(const juce::StringArray& arguments);

    static constexpr const char* autoUpdateSwitch = "--autoupdate";

protected:
    /** The link to the pedal: over the operating system's MIDI ports. */
    virtual std::unique_ptr<midi::MidiIf> createMidiLink();
    /** The view: the main window. */
    virtual std::unique_ptr<view::ViewInterface> createView(controller::ControllerIF* controller);

private:
    /** The close button's way: a close request to the controller, or a quit once it has closed. */
    void requestClose();

    std::unique_ptr<platform::InstanceLock> instanceLock;
    std::unique_ptr<platform::QuitRequests> quitRequests;
    std::unique_ptr<platform::PendingWindowEvents> pendingWindowEvents;
    std::unique_ptr<platform::PendingRepaints> pendingRepaints;
    std::unique_ptr<app::Assembly> components;
    // The main window, as the system knows it: the one the user sees the program by.
    juce::Component::SafePointer<juce::Component> mainWindow;
    // Exists while an update writes the pedal; goes before the window it is registered on.
    std::unique_ptr<platform::SessionEndBlock> sessionEndBlock;
    // Exists while an update writes the pedal: the computer stays awake and running.
    std::unique_ptr<platform::SleepBlock> sleepBlock;
};
