#pragma once

#include <juce_events/juce_events.h>

namespace testing_support
{

/**
    The application object of a test process. The controller asks the running application
    to quit; this one counts the requests and, unless told to pass them on, leaves the
    message loop running so that one test process can hold many tests.
*/
class TestApplication final : public juce::JUCEApplicationBase
{
public:
    explicit TestApplication(bool quitForReal = false) : reallyQuits(quitForReal) {}

    const juce::String getApplicationName() override { return "updater tests"; }
    const juce::String getApplicationVersion() override { return "0"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String&) override {}
    void shutdown() override {}
    void anotherInstanceStarted(const juce::String&) override {}
    void suspended() override {}
    void resumed() override {}
    void unhandledException(const std::exception*, const juce::String&, int) override {}

    void systemRequestedQuit() override
    {
        ++quitRequests;
        if (reallyQuits)
            quit();
    }

    int quitRequests = 0;

private:
    const bool reallyQuits;
};

} // namespace testing_support
