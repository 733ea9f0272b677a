// Runs the tests on the message thread: the JUCE message manager is created here, on the
// main thread, as the framework does for the real program.
#include "app/ExitDeadline.h"
#include "platform/WindowProtocols.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

namespace
{
juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    // Tests create their own application objects; the framework only has to know that
    // this is a standalone program, as the real updater is.
    juce::JUCEApplicationBase::createInstance = &noApplication;

    // Windows get the window-manager protocols as the program's do, so that a test can
    // close them the way a window manager does.
    const platform::WindowProtocols protocols;
    const juce::ScopedJuceInitialiser_GUI framework;
    testing::InitGoogleTest(&argc, argv);
    const auto result = RUN_ALL_TESTS();
    // The verdict is out; the framework's and the system's clean-up must not hold the
    // test run past it.
    app::ExitDeadline::arm(result);
    return result;
}
