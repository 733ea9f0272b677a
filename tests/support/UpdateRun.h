#pragma once

#include "pedal/HeadlessUpdater.h"
#include "support/Recorder.h"
#include "support/TestApplication.h"

#include <memory>
#include <vector>

namespace testing_support
{

/**
    One whole update on the simulated pedal: the program's components on the real message
    loop, a recording view, and the panel's click in manual mode. run() returns once the
    controller has shown its verdict.
*/
class UpdateRun
{
public:
    explicit UpdateRun(pedal::HeadlessUpdater::Options options);

    /** Starts the program's components and waits, bounded, for the verdict. */
    bool run(int timeoutMs = 120000);
    /** Starts the program's components and, in manual mode, clicks update once the button
        is enabled (waiting for that, bounded); false when it never was. */
    bool begin(int timeoutMs = 120000);

    /** Texts the view was given, in order. */
    juce::StringArray statusTexts() const;
    /** Progress values the view was given, in order. */
    std::vector<double> progressValues() const;
    /** Image messages (erase and data) that reached the pedal, in order. */
    std::vector<std::vector<std::uint8_t>> imageMessagesAtPedal() const;
    /** When each of them was sent, in milliseconds. */
    std::vector<double> imageMessageTimesMs() const;
    /** SVN number requests that reached the pedal. */
    int svnRequestsAtPedal() const;
    /** The image compiled into the program, split into its messages. */
    std::vector<std::vector<std::uint8_t>> imageMessages() const;

    bool succeeded() const;
    bool failed() const;
    /** The verdict is in, either way. */
    bool decided() const;

    TestApplication application;
    DeliveryLog log;
    /** The recording view the updater posts to; made with the updater, owned by it. */
    Recorder<view::ViewInterface>* view = nullptr;
    pedal::HeadlessUpdater updater;

private:
    const bool automatic;
};

} // namespace testing_support
