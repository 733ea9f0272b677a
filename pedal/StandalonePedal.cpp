// kv48-pedal: the simulated KV48 in boot mode on the operating system's MIDI ports, so
// that the real updater can be tried on a machine without the pedal. It says what it
// does a line at a time, ends once its update has been checked (or on Ctrl-C), and then
// gives its verdict on the image it received: exit code 0 when it now runs the image
// compiled into this program, received byte for byte.
// With --ports=usb-gadget it is a USB-MIDI device instead, on the kernel's software USB
// controller (Linux with dummy_hcd only, see GadgetPorts.h): SIGUSR1 pulls its cable and
// SIGUSR2 plugs it in again.
#include "midi/SysExProtocol.h"
#include "model/EmbeddedImage.h"
#include "pedal/GadgetPorts.h"
#include "pedal/PaceFigures.h"
#include "pedal/PedalOptions.h"
#include "pedal/SimulatedPedal.h"
#include "pedal/SystemPorts.h"

#include <atomic>
#include <csignal>
#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>

namespace
{

using pedal::SimulatedPedal;

constexpr int updatedCorrectly = 0;
constexpr int notUpdated = 1;
constexpr int badCommandLine = 2;
constexpr int noMidiSystem = 3;

// The signals that pull the USB device's cable and plug it in again.
constexpr int pullCableSignal = SIGUSR1;
constexpr int plugInSignal = SIGUSR2;

// The name a KV48 gives its MIDI client, which programs show beside its port's name.
constexpr const char* pedalName = "KV48";

constexpr long tickNs = 100 * 1000 * 1000;
// The updater reads the number again, a second apart, when it differs from the image's;
// the pedal stays until nobody has asked for this long.
constexpr double quietAfterSvnReplyMs = 2500.0;

std::mutex printLock;

void print(const juce::String& line)
{
    const std::lock_guard<std::mutex> guard(printLock);
    std::cout << line << std::endl;
}

void printHelp()
{
    std::cout << "usage: kv48-pedal [--OPTION=VALUE ...]\n\n"
                 "A simulated KV48 pedal in boot mode on this machine's MIDI system: it shows up as a\n"
                 "MIDI port pair, takes a firmware update from the updater, restarts and reports the\n"
                 "SVN number of what it received. It ends once the update has been checked, or on\n"
                 "Ctrl-C, with its verdict; exit code 0 when it received the image byte for byte.\n\n"
                 "  --ports=sequencer|usb-gadget\n"
                 "      sequencer (default): virtual ports of the ALSA sequencer. usb-gadget: a USB-MIDI\n"
                 "      device on the kernel's software USB controller (dummy_hcd, libcomposite and\n"
                 "      usb_f_midi loaded, configfs mounted, root; for a test machine, never one with\n"
                 "      real MIDI devices), which leaves the bus and comes back when the pedal restarts.\n"
                 "      SIGUSR1 then pulls its cable and SIGUSR2 plugs it in again: the pedal runs on its\n"
                 "      own supply meanwhile, and with its cable out it waits to be plugged in again or\n"
                 "      stopped.\n"
                 "Options of the simulated pedal (faults and timings):\n"
              << pedal::PedalOptions::describe("--") << "  --help" << std::endl;
}

struct CommandLine
{
    SimulatedPedal::Settings settings;
    bool usbGadget = false;
    bool help = false;
    juce::String error;
};

CommandLine parse(int argc, char** argv)
{
    CommandLine commandLine;
    for (int i = 1; i < argc && commandLine.error.isEmpty(); ++i)
    {
        const juce::String argument(argv[i]);
        if (argument == "--help" || argument == "-h")
            commandLine.help = true;
        else if (!argument.startsWith("--") || !argument.contains("="))
            commandLine.error = "options are written --NAME=VALUE, not \"" + argument + "\"";
        else if (argument.startsWith("--ports="))
        {
            const auto kind = argument.fromFirstOccurrenceOf("=", false, false);
            commandLine.usbGadget = kind == "usb-gadget";
            if (!commandLine.usbGadget && kind != "sequencer")
                commandLine.error = "ports takes sequencer or usb-gadget, not \"" + kind + "\"";
        }
        else
            commandLine.error = pedal::PedalOptions::set(
                argument.substring(2).upToFirstOccurrenceOf("=", false, false),
                argument.fromFirstOccurrenceOf("=", false, false), commandLine.settings);
    }
    return commandLine;
}

/**
    The framework names this program's ALSA sequencer client after the running JUCE
    application, "JUCE" when there is none; the pedal's client carries the pedal's name,
    as programs show it (Wine's MIDI driver names a device "client - port"). This
    application is never run: it only gives the name.
*/
class PedalIdentity final : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override { return pedalName; }
    const juce::String getApplicationVersion() override { return {}; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String&) override {}
    void shutdown() override {}
    void anotherInstanceStarted(const juce::String&) override {}
    void systemRequestedQuit() override {}
    void suspended() override {}
    void resumed() override {}
    void unhandledException(const std::exception*, const juce::String&, int) override {}
};

/** The pedal's identity, made the way the framework makes an application: it takes one
    only from the factory that it keeps. */
std::unique_ptr<juce::JUCEApplicationBase> makeIdentity()
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
    { return new PedalIdentity(); };
    return std::unique_ptr<juce::JUCEApplicationBase>(juce::JUCEApplicationBase::createInstance());
}

/** The arrival times of the last erase message and of the data blocks after it. */
std::vector<double> lastTransferTimes(const SimulatedPedal& pedal)
{
    const auto erases = pedal.receivedWithCommand({midi::protocol::erase});
    if (erases.empty())
        return {};

    std::vector<double> times{erases.back().timeStampMs};
    for (const auto& block : pedal.receivedWithCommand({midi::protocol::firmwareData}))
        if (block.timeStampMs >= times.front())
            times.push_back(block.timeStampMs);
    return times;
}

void printPace(const SimulatedPedal& pedal)
{
    const auto figures = pedal::PaceFigures::of(lastTransferTimes(pedal));
    if (!figures)
        return;

    print("pace: erase-wait-ms=" + juce::String(figures->eraseWaitMs, 1) +
          " gaps=" + juce::String(figures->gaps) + " p1-ms=" + juce::String(figures->p1GapMs, 2) +
          " median-ms=" + juce::String(figures->medianGapMs, 2) + " p99-ms=" +
          juce::String(figures->p99GapMs, 2) + " shortest-ms=" + juce::String(figures->shortestGapMs, 2) +
          " longest-ms=" + juce::String(figures->longestGapMs, 2));
}

/** Prints the verdict on the received image; true when the pedal now runs the reference. */
bool giveVerdict(const SimulatedPedal& pedal, const std::vector<std::vector<std::uint8_t>>& reference)
{
    const auto flashed = pedal.flashed();
    if (flashed.empty())
    {
        print("verdict: no image received");
        return false;
    }

    std::size_t same = 0;
    while (same < flashed.size() && same < reference.size() && flashed[same] == reference[same])
        ++same;

    const bool identical = flashed == reference;
    const bool running = pedal.restarts() > 0 && identical &&
                         pedal.installedSvnNumber() == SimulatedPedal::svnNumberCarriedBy(reference[1]);
    print(juce::String("verdict: received image ") + (identical ? "identical" : "not identical") + " (" +
          juce::String(static_cast<int>(flashed.size())) + " of " +
          juce::String(static_cast<int>(reference.size())) + " messages" +
          (identical ? juce::String()
                     : ", first difference at message " + juce::String(static_cast<int>(same))) +
          "); running SVN number " + juce::String(pedal.installedSvnNumber()) +
          (running ? ": updated correctly" : ": not updated"));
    return running;
}

/** Whether the update is over: checked after the restart, or the pedal never comes back from it.
    An update cut short is not over: the pedal waits for the next run, as a boot loader
    does. */
class UpdateWatch
{
public:
    UpdateWatch(const SimulatedPedal& pedalToWatch, bool pedalComesBack)
        : pedal(pedalToWatch), comesBack(pedalComesBack)
    {
    }

    bool over()
    {
        if (pedal.restarts() == 0)
            return false;
        if (!comesBack)
            return true;

        const auto replies = pedal.svnRepliesSinceRestart();
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (replies != repliesSeen)
        {
            repliesSeen = replies;
            lastReplyMs = now;
        }
        return replies > 0 && now - lastReplyMs >= quietAfterSvnReplyMs;
    }

private:
    const SimulatedPedal& pedal;
    const bool comesBack;
    int repliesSeen = 0;
    double lastReplyMs = 0.0;
};

} // namespace

int main(int argc, char** argv)
{
    auto commandLine = parse(argc, argv);
    if (commandLine.help)
    {
        printHelp();
        return 0;
    }
    if (commandLine.error.isNotEmpty())
    {
        std::cerr << "kv48-pedal: " << commandLine.error << " (--help lists the options)" << std::endl;
        return badCommandLine;
    }

    // Blocked before any thread starts, so that every thread inherits it and only the
    // main loop below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    if (commandLine.usbGadget)
    {
        sigaddset(&stopSignals, pullCableSignal);
        sigaddset(&stopSignals, plugInSignal);
    }
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Before the ports, whose creation makes the client.
    const auto identity = makeIdentity();
    std::atomic<bool> portsFailed{false};
    const auto tellChange = [&portsFailed](pedal::QueuedPorts::Change change, const juce::String& text)
    {
        using Change = pedal::QueuedPorts::Change;
        portsFailed = portsFailed || change == Change::failed;
        print(change == Change::appeared    ? "ports \"" + text + "\" are up"
              : change == Change::vanished  ? "ports \"" + text + "\" are gone"
              : change == Change::withdrawn ? "ports \"" + text + "\" were withdrawn before they were up"
                                            : text);
    };
    std::unique_ptr<pedal::PedalPorts> ports;
    if (commandLine.usbGadget)
        ports = std::make_unique<pedal::GadgetPorts>(tellChange);
    else
        ports = std::make_unique<pedal::SystemPorts>(tellChange);

    auto& settings = commandLine.settings;
    settings.report = [](const juce::String& what) { print(what); };
    const auto* image = model::embedded::image;
    const auto imageSize = static_cast<int>(model::embedded::imageSize);
    const auto reference = SimulatedPedal::splitIntoMessages(image, imageSize);

    SimulatedPedal pedal(*ports, image, imageSize, settings);
    UpdateWatch watch(pedal, settings.comesBack);

    const timespec tick{0, tickNs};
    while (!watch.over() && !portsFailed)
    {
        const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
        if (signal == pullCableSignal)
            pedal.unplug();
        else if (signal == plugInSignal)
            pedal.plugIn();
        else if (signal > 0)
        {
            print("stopped");
            break;
        }
    }

    if (portsFailed)
        return noMidiSystem;

    // Everything that reached the pedal counts, probes and foreign messages too: a run that
    // must leave the pedal alone is checked by this line.
    print("received: " + juce::String(static_cast<int>(pedal.received().size())) + " messages");
    printPace(pedal);
    return giveVerdict(pedal, reference) ? updatedCorrectly : notUpdated;
}
