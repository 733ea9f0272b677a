#include "app/Application.h"

#include "app/ExitDeadline.h"
#include "messages/Messages.h"
#include "midi/Midi.h"
#include "platform/RunningCopy.h"
#include "platform/WindowProtocols.h"
#include "timing/Pause.h"
#include "view/MainUI.h"

#include <iostream>

namespace
{
// Gives the last posted messages and the framework's own clean-up a moment to settle
// before the exit code is handed over.
constexpr int shutdownPauseMs = 200;
constexpr int noController = -1;
// The program as the system names it to the user beside what it holds off (a list of
// what keeps the computer from sleeping).
constexpr const char* productName = "Quillex";

const char* const noDisplayText = "Quillex: no display to show the updater window on; start it from a "
                                  "desktop session, or set DISPLAY (for instance run it under xvfb-run).";
} // namespace

Application::Application() = default;
Application::~Application() = default;

// The name its one-copy lock goes by, which the Windows installer checks too: given by the
// build (UPDATER_APPLICATION_NAME in CMakeLists.txt).
const juce::String Application::getApplicationName()
{
    return UPDATER_APPLICATION_NAME;
}

// The project's version (CMakeLists.txt), which the packages and the installer carry too.
const juce::String Application::getApplicationVersion()
{
    return UPDATER_APPLICATION_VERSION;
}

bool Application::moreThanOneInstanceAllowed()
{
    return false;
}

bool Application::isAutoUpdate(const juce::StringArray& arguments)
{
    return arguments.size() == 1 && arguments[0].equalsIgnoreCase(autoUpdateSwitch);
}

void Application::initialise(const juce::String&)
{
    // The framework has let this copy through when the running one belongs to another
    // user; this lock holds across users.
    instanceLock = std::make_unique<platform::InstanceLock>(getApplicationName());
    if (!instanceLock->isHeld())
    {
        quit();
        return;
    }

    // Asking whether there is a display connects the framework to it.
    const bool headless = [&]
    {
        const platform::WindowProtocols protocols;
        return juce::Desktop::getInstance().isHeadless();
    }();

    // Putting a window on a desktop that does not exist crashes the framework; without a
    // display the program cannot do its job, so it says so and ends with -1.
    if (headless)
    {
        std::cerr << noDisplayText << std::endl;
        quit();
        return;
    }

    // Taken over before the window appears: from then on, whoever sees the program may
    // ask it to stop, and the request must not end it without a verdict.
    quitRequests = std::make_unique<platform::QuitRequests>([this] { requestClose(); });
    // Without it a click on the window manager's close button may go unnoticed.
    pendingWindowEvents = std::make_unique<platform::PendingWindowEvents>();
    // Without it the window may keep showing what it first showed, whatever follows.
    pendingRepaints = std::make_unique<platform::PendingRepaints>();
    components = std::make_unique<app::Assembly>(
        // Decided from the arguments themselves: the framework's parameter text joins them
        // with blanks and trims the result, so a further empty argument would vanish from it.
        app::Assembly::Options{isAutoUpdate(getCommandLineParameterArray())},
        [this](controller::ControllerIF* controller) { return createView(controller); },
        [this] { return createMidiLink(); });
    components->getController().onUpdateUnderWay(
        [this](bool underWay)
        {
            sessionEndBlock = underWay && mainWindow != nullptr
                                  ? std::make_unique<platform::SessionEndBlock>(
                                        *mainWindow, platform::SessionEndBlock::updateReason)
                                  : nullptr;
            sleepBlock = underWay ? std::make_unique<platform::SleepBlock>(
                                        productName, platform::SessionEndBlock::updateReason)
                                  : nullptr;
        });
    components->start();

    // The whole run happens here; the framework skips its own loop once a quit is pending.
    juce::MessageManager::getInstance()->runDispatchLoop();
}

std::unique_ptr<midi::MidiIf> Application::createMidiLink()
{
    return std::make_unique<midi::Midi>(false);
}

std::unique_ptr<view::ViewInterface> Application::createView(controller::ControllerIF* controller)
{
    auto window = std::make_unique<view::MainUI>(controller);
    mainWindow = window.get();
    return window;
}

void Application::shutdown()
{
    // A second copy: stopped by the framework's own check before initialise, or by the lock.
    if (instanceLock == nullptr || !instanceLock->isHeld())
        platform::showRunningCopy(view::MainUI::title);

    timing::Pause::sleep(shutdownPauseMs);
    const auto result = components != nullptr ? components->getController().getResult() : noController;
    setApplicationReturnValue(result);
    // From here on the verdict is made: what remains (the components, the framework, the
    // system's libraries) must not keep a waiting script from it.
    app::ExitDeadline::arm(result);
}

void Application::systemRequestedQuit()
{
    // Not quitting is the refusal: the framework tells the system that the session may
    // end only when the application has quit by the time this returns.
    if (components != nullptr && !components->getController().hasClosed() &&
        components->getController().isUpdateUnderWay())
        return;
    quit();
}

void Application::requestClose()
{
    // The controller asks for the quit itself once it has closed; before that, a request
    // from outside goes to it as the close button's would.
    if (components != nullptr && !components->getController().hasClosed())
        components->getController().post(new message::CloseRequest());
    else
        quit();
}

void Application::anotherInstanceStarted(const juce::String&) {}

void Application::unhandledException(const std::exception*, const juce::String&, int) {}
