#include "controller/Controller.h"
#include "support/MessageLoop.h"
#include "support/Recorder.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace message;
using testing_support::DeliveryLog;
using testing_support::MessageLoop;
using testing_support::RawMessage;
using testing_support::Recorder;
using testing_support::TestApplication;

namespace
{

constexpr int manual = 1;
constexpr int automatic = 0;

/** A controller wired to three recorders, on the real message loop. */
class ControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        controller.setModel(&model);
        controller.setView(&view);
        controller.setDownloader(&downloader);
    }

    /** Starts in the given mode and forgets the start-up traffic. */
    void startIn(int mode)
    {
        controller.start(mode);
        MessageLoop::settle();
        log.clear();
    }

    /** Posts to the controller and lets everything that follows from it happen. */
    void send(BaseMessage* message)
    {
        controller.post(message);
        MessageLoop::settle();
    }

    juce::StringArray viewTexts() const
    {
        juce::StringArray texts;
        for (const auto& delivery : log.to("view"))
            if (delivery.type() == Code::textMessage)
                texts.add(delivery.as<TextMessage>().text);
        return texts;
    }

    TestApplication application;
    DeliveryLog log;
    controller::Controller controller;
    Recorder<view::ViewInterface> view{log, "view", nullptr};
    Recorder<model::ModelInterface> model{log, "model", nullptr};
    Recorder<downloader::DownloaderInterface> downloader{log, "downloader", nullptr};
};

struct RouteCase
{
    const char* name;
    std::function<BaseMessage*()> make;
    const char* expected; // recipient:code of every delivery, in order
    bool firstIsSameObject;
};

class ControllerRouting : public ControllerTest, public testing::WithParamInterface<RouteCase>
{
};

} // namespace

TEST_P(ControllerRouting, SendsEachCodeToItsDestination)
{
    startIn(manual);
    auto* sent = GetParam().make();
    send(sent);

    EXPECT_EQ(log.summary(), GetParam().expected);
    if (GetParam().firstIsSameObject)
    {
        ASSERT_GE(log.size(), 1u);
        EXPECT_EQ(log[0].message.get(), sent) << "forwarding must pass on the object itself";
    }
    EXPECT_EQ(controller.getResult(), 0);
    EXPECT_EQ(application.quitRequests, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCode, ControllerRouting,
    testing::Values(
        RouteCase{"HelpRequestToModel", [] { return new HelpRequest(); }, "model:0", true},
        RouteCase{"NextPackageRequestToModel", [] { return new NextPackageRequest(); }, "model:11", true},
        RouteCase{"MidiIdRequestToModel", [] { return new MidiIdRequest(); }, "model:14", true},
        RouteCase{"HelpResponseToView", [] { return new HelpResponse("help"); }, "view:1", true},
        RouteCase{"ProductInfoToView", [] { return new ProductInfoResponse("p"); }, "view:5", true},
        RouteCase{"TextToView", [] { return new TextMessage("t"); }, "view:10", true},
        RouteCase{"ProgressToView", [] { return new ProgressUpdate(0.5); }, "view:13", true},
        RouteCase{"MidiIdResponseToDownloader", [] { return new MidiIdResponse(0x3c); }, "downloader:15",
                  true},
        RouteCase{"PackageToDownloaderThenButtonOff",
                  [] {
                      return new NextPackageResponse(0, 539, {0xf0, 0xf7});
                  },
                  "downloader:12 view:7", true},
        RouteCase{"UpdateRequestRestartsDownloaderAndModel", [] { return new UpdateRequest(); },
                  "downloader:3 model:3 view:10", false},
        RouteCase{"ProductInfoRequestIgnored", [] { return new ProductInfoRequest(); }, "", false},
        RouteCase{"ButtonEnableIgnored", [] { return new UpdateButtonEnable(); }, "", false},
        RouteCase{"ButtonDisableIgnored", [] { return new UpdateButtonDisable(); }, "", false},
        RouteCase{"SvnRequestIgnored", [] { return new SVNNumberRequest(); }, "", false},
        RouteCase{"OpenMidiDeviceIgnored", [] { return new OpenMidiDevice(0x3c); }, "", false},
        RouteCase{"Unassigned8Ignored", [] { return new RawMessage(8); }, "", false},
        RouteCase{"Unassigned9Ignored", [] { return new RawMessage(9); }, "", false},
        RouteCase{"Unassigned18Ignored", [] { return new RawMessage(18); }, "", false},
        RouteCase{"RefusedDeviceShownWithWhyButtonOff", [] { return new DeviceRefused("KV48 boot"); },
                  "view:20 view:10 view:7", false},
        RouteCase{"CodeAbove25Ignored", [] { return new RawMessage(26); }, "", false},
        RouteCase{"NegativeCodeIgnored", [] { return new RawMessage(-1); }, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, PanelUpdateClearsTheStatusLineWithNewMessages)
{
    startIn(manual);
    auto* click = new UpdateRequest();
    send(click);

    ASSERT_EQ(log.size(), 3u);
    for (const auto& delivery : log.all())
        EXPECT_NE(delivery.message.get(), click);
    EXPECT_EQ(viewTexts(), juce::StringArray(""));
}

TEST_F(ControllerTest, StartPostsTheFourStartUpMessagesFirstAndInOrder)
{
    controller.start(manual);
    send(new HelpRequest()); // posted after start: must come after all four

    EXPECT_EQ(log.summary(), "view:7 model:4 model:17 model:14 model:0");
}

namespace
{

struct FoundCase
{
    const char* name;
    int mode;
    bool updateAlreadyStarted; // an earlier boot-mode device started the automatic update
    const char* deviceName;
    const char* expected;
    const char* expectedText; // on the status line; nullptr: left alone
};

class ControllerFoundRule : public ControllerTest, public testing::WithParamInterface<FoundCase>
{
};

} // namespace

TEST_P(ControllerFoundRule, ShowsTheDeviceAndDecidesTheButtonOrTheStart)
{
    startIn(GetParam().mode);
    if (GetParam().updateAlreadyStarted)
    {
        send(new DeviceFound("KV48 boot"));
        ASSERT_EQ(log.summary(), "view:20 downloader:3");
        log.clear();
    }

    auto* found = new DeviceFound(GetParam().deviceName);
    send(found);

    EXPECT_EQ(log.summary(), GetParam().expected);
    ASSERT_GE(log.size(), 1u);
    EXPECT_NE(log[0].message.get(), found) << "the view gets a new message";
    EXPECT_EQ(log[0].as<DeviceFound>().deviceName, GetParam().deviceName);
    if (GetParam().expectedText == nullptr)
        EXPECT_TRUE(viewTexts().isEmpty()) << "an automatic start shows no status text";
    else
        EXPECT_EQ(viewTexts(), juce::StringArray(GetParam().expectedText));
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndNames, ControllerFoundRule,
    testing::Values(
        FoundCase{"ManualBootEnables", manual, false, "KV48 boot", "view:20 view:6", nullptr},
        FoundCase{"ManualCapitalBootEnables", manual, false, "KV48 BOOT", "view:20 view:6", nullptr},
        FoundCase{"ManualNoBootDisablesAndSaysHow", manual, false, "KV48", "view:20 view:10 view:7",
                  controller::Controller::notInBootModeText},
        FoundCase{"ManualBootInsideAWord", manual, false, "reboot port", "view:20 view:6", nullptr},
        FoundCase{"AutoBootStartsDownloaderOnly", automatic, false, "KV48 boot", "view:20 downloader:3",
                  nullptr},
        FoundCase{"AutoMixedCaseBootStarts", automatic, false, "kv48 BoOt", "view:20 downloader:3", nullptr},
        FoundCase{"AutoNoBootWaitsAndSaysHow", automatic, false, "KV48", "view:20 view:10",
                  controller::Controller::notInBootModeText},
        FoundCase{"AutoAfterStartBootEnables", automatic, true, "KV48 boot", "view:20 view:6", nullptr},
        FoundCase{"AutoAfterStartNoBootDisables", automatic, true, "KV48", "view:20 view:10 view:7",
                  controller::Controller::notInBootModeText}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{

struct NotFoundCase
{
    const char* name;
    int mode;
    bool deviceFoundBefore;
    int expectedResult;
    int expectedQuits;
};

class ControllerNotFoundRule : public ControllerTest, public testing::WithParamInterface<NotFoundCase>
{
};

} // namespace

TEST_P(ControllerNotFoundRule, ShowsNotFoundAndClosesOnlyAnAutomaticRunWithoutDevice)
{
    startIn(GetParam().mode);
    if (GetParam().deviceFoundBefore)
    {
        send(new DeviceFound("KV48"));
        log.clear();
    }

    auto* notFound = new DeviceNotFound();
    send(notFound);

    EXPECT_EQ(log.summary(), "view:19 view:10 view:7");
    EXPECT_EQ(log[0].message.get(), notFound);
    EXPECT_EQ(viewTexts(), juce::StringArray(controller::Controller::noPedalText));
    EXPECT_EQ(controller.getResult(), GetParam().expectedResult);
    EXPECT_EQ(application.quitRequests, GetParam().expectedQuits);
}

INSTANTIATE_TEST_SUITE_P(ModesAndHistory, ControllerNotFoundRule,
                         testing::Values(NotFoundCase{"ManualStaysOpen", manual, false, 0, 0},
                                         NotFoundCase{"ManualAfterDeviceStaysOpen", manual, true, 0, 0},
                                         NotFoundCase{"AutoWithoutDeviceFailsAndCloses", automatic, false, -1,
                                                      1},
                                         NotFoundCase{"AutoAfterDeviceStaysOpen", automatic, true, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace
{

struct InUseCase
{
    const char* name;
    int mode;
    // Plain strings: the test framework keeps its parameters beyond the end of main, where
    // the framework's leak check would count a StringArray as leaked.
    std::vector<const char*> devicesInUse;
    const char* expectedSummary;
    int expectedResult;
    int expectedQuits;
};

class ControllerInUseRule : public ControllerTest, public testing::WithParamInterface<InUseCase>
{
};

} // namespace

// A pedal whose port another program holds is shown with what to do; other equipment held
// elsewhere counts for nothing, so without a pedal it is the not-found case.
TEST_P(ControllerInUseRule, ShowsThePedalInUseAndEndsAnAutomaticRun)
{
    startIn(GetParam().mode);
    const auto& names = GetParam().devicesInUse;
    send(new DevicesInUse(juce::StringArray(names.data(), static_cast<int>(names.size()))));

    EXPECT_EQ(log.summary(), GetParam().expectedSummary);
    if (log.size() >= 1 && log[0].type() == Code::deviceFound)
    {
        EXPECT_EQ(log[0].as<DeviceFound>().deviceName, "KV48 boot");
        EXPECT_EQ(log[1].as<TextMessage>().text, controller::Controller::inUseText);
    }
    EXPECT_EQ(controller.getResult(), GetParam().expectedResult);
    EXPECT_EQ(application.quitRequests, GetParam().expectedQuits);
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndDevices, ControllerInUseRule,
    testing::Values(
        InUseCase{"ManualPedalInUse", manual, {"Keyboard", "KV48 boot"}, "view:20 view:10 view:7", 0, 0},
        InUseCase{"AutoPedalInUse", automatic, {"KV48 boot"}, "view:20 view:10 view:7", -1, 1},
        InUseCase{"AutoOnlyOtherDeviceInUse", automatic, {"Keyboard"}, "view:19 view:10 view:7", -1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{

struct HeldAfterRestartCase
{
    const char* name;
    std::vector<const char*> devicesInUse; // plain strings, as in InUseCase
    const char* expectedDevice;            // shown last; nullptr: no device shown
};

class ControllerHeldAfterRestart : public ControllerTest,
                                   public testing::WithParamInterface<HeldAfterRestartCase>
{
};

} // namespace

// Re-opened after its restart, the pedal has lost the boot loader's word from its name; a
// program that took its ports then is what the user must hear about after the failure.
// Other equipment held elsewhere changes nothing.
TEST_P(ControllerHeldAfterRestart, FailureEndsWithThePedalAndWhatToDo)
{
    startIn(manual);
    send(new DeviceFound("KV48 boot"));
    send(new UpdateRequest());
    log.clear();
    const auto& names = GetParam().devicesInUse;
    send(new DevicesInUse(juce::StringArray(names.data(), static_cast<int>(names.size()))));
    send(new UpdateStatus(UpdateStatus::failed));

    juce::StringArray expectedTexts{controller::Controller::failureText};
    juce::String deviceShown;
    for (const auto& delivery : log.to("view"))
        if (delivery.type() == Code::deviceFound)
            deviceShown = delivery.as<DeviceFound>().deviceName;
    if (GetParam().expectedDevice != nullptr)
        expectedTexts.add(controller::Controller::inUseText);
    EXPECT_EQ(viewTexts().joinIntoString(" | "), expectedTexts.joinIntoString(" | "));
    EXPECT_EQ(deviceShown, juce::String(GetParam().expectedDevice));
    EXPECT_EQ(controller.getResult(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ControllerHeldAfterRestart,
    testing::Values(HeldAfterRestartCase{"Pedal", {"Keyboard", "KV48"}, "KV48"},
                    HeldAfterRestartCase{"PedalAsFurtherWindowsPort", {"MIDIIN2 (KV48)"}, "MIDIIN2 (KV48)"},
                    HeldAfterRestartCase{"OnlyOtherDevice", {"Keyboard"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{

struct StatusCase
{
    const char* name;
    int mode;
    int status;
    const char* expectedText; // nullptr: no text at all
    int expectedResult;
    int expectedQuits;
};

class ControllerStatusRule : public ControllerTest, public testing::WithParamInterface<StatusCase>
{
};

} // namespace

TEST_P(ControllerStatusRule, ShowsTheTextAndRecordsTheVerdict)
{
    startIn(GetParam().mode);
    send(new UpdateStatus(GetParam().status));

    const auto expectedTexts =
        GetParam().expectedText != nullptr ? juce::StringArray(GetParam().expectedText) : juce::StringArray();
    EXPECT_EQ(viewTexts(), expectedTexts);
    EXPECT_EQ(controller.getResult(), GetParam().expectedResult);
    EXPECT_EQ(application.quitRequests, GetParam().expectedQuits);
}

INSTANTIATE_TEST_SUITE_P(
    StatusesAndModes, ControllerStatusRule,
    testing::Values(
        StatusCase{"ManualSuccess", manual, 0, "Firmware upgrade successful", 0, 0},
        StatusCase{"AutoSuccessCloses", automatic, 0, "Firmware upgrade successful", 0, 1},
        StatusCase{"ManualFailure", manual, 1,
                   "Firmware upgrade failed. Please try again by closing FW Updater and then rerun", -1, 0},
        StatusCase{"AutoFailureCloses", automatic, 1,
                   "Firmware upgrade failed. Please try again by closing FW Updater and then rerun", -1, 1},
        StatusCase{"ManualErasing", manual, 2, "Erasing old FW", 0, 0},
        StatusCase{"AutoErasing", automatic, 2, "Erasing old FW", -1, 0},
        StatusCase{"ManualWriting", manual, 3, "Updating to new FW", 0, 0},
        StatusCase{"AutoWriting", automatic, 3, "Updating to new FW", -1, 0},
        StatusCase{"ManualFourIgnored", manual, 4, nullptr, 0, 0},
        StatusCase{"AutoFourIgnored", automatic, 4, nullptr, -1, 0},
        StatusCase{"ManualMinusOneIgnored", manual, -1, nullptr, 0, 0},
        StatusCase{"AutoMinusOneIgnored", automatic, -1, nullptr, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, UnknownStatusesLeaveAnEarlierVerdictAlone)
{
    startIn(manual);
    send(new UpdateStatus(1));
    send(new UpdateStatus(4));
    send(new UpdateStatus(-1));
    EXPECT_EQ(controller.getResult(), -1);

    send(new UpdateStatus(0));
    send(new UpdateStatus(4));
    EXPECT_EQ(controller.getResult(), 0);
    EXPECT_EQ(viewTexts().size(), 2);
}

namespace
{

struct SvnStep
{
    int source;
    const char* number;
};

struct SvnCase
{
    const char* name;
    std::vector<SvnStep> reports;
    const char* expected;
};

class ControllerRevisionCheck : public ControllerTest, public testing::WithParamInterface<SvnCase>
{
};

} // namespace

TEST_P(ControllerRevisionCheck, ComparesThePedalsNumberWithTheImages)
{
    startIn(automatic);
    for (const auto& report : GetParam().reports)
        send(new SVNUpdate(report.source, report.number));

    EXPECT_EQ(log.summary(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ControllerRevisionCheck,
    testing::Values(
        SvnCase{"ImageOnlyWaitsForThePedal", {{3, "268578817"}}, ""},
        SvnCase{"PedalOnlyWaitsForTheImage", {{2, "268578817"}}, ""},
        SvnCase{"EqualNumbersSucceed", {{3, "268578817"}, {2, "268578817"}}, "view:13 view:10"},
        SvnCase{"PedalFirstThenImage", {{2, "268578817"}, {3, "268578817"}}, "view:13 view:10"},
        SvnCase{"DifferentNumbersAskThePedalAgain", {{3, "268578817"}, {2, "268578816"}}, "downloader:17"},
        SvnCase{"ComparisonIsExactText", {{3, "268578817"}, {2, " 268578817"}}, "downloader:17"},
        SvnCase{"NumbersDifferThenAgree",
                {{3, "268578817"}, {2, "268578816"}, {2, "268578817"}},
                "downloader:17 view:13 view:10"},
        SvnCase{"UnknownSourceIsNotStored", {{3, "5"}, {4, "5"}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, AgreeingNumbersReportFullProgressThenSuccessAndCloseAnAutomaticRun)
{
    startIn(automatic);
    send(new SVNUpdate(SVNUpdate::fromImage, "268578817"));
    send(new SVNUpdate(SVNUpdate::fromDevice, "268578817"));

    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].as<ProgressUpdate>().progress, 1.0);
    EXPECT_EQ(log[1].as<TextMessage>().text, "Firmware upgrade successful");
    EXPECT_EQ(controller.getResult(), 0);
    EXPECT_EQ(application.quitRequests, 1);
}

TEST_F(ControllerTest, CloseDropsThePeersAndAsksToQuitOnce)
{
    startIn(manual);
    send(new CloseRequest());
    EXPECT_EQ(application.quitRequests, 1);

    send(new HelpRequest());
    send(new TextMessage("late"));
    send(new UpdateRequest());
    send(new DeviceNotFound());
    EXPECT_EQ(log.size(), 0u) << log.summary();
    EXPECT_EQ(controller.getResult(), 0);
}

namespace
{

struct CloseCase
{
    const char* name;
    int mode;
    std::function<void(controller::Controller&)> before;
    int expectedResult;
    // Whether the pedal may be half written at that moment.
    bool underWay;
};

class ControllerCloseVerdict : public ControllerTest, public testing::WithParamInterface<CloseCase>
{
};

void panelClick(controller::Controller& c)
{
    c.post(new UpdateRequest());
}

void panelClickThen(controller::Controller& c, int status)
{
    panelClick(c);
    c.post(new UpdateStatus(status));
}

} // namespace

TEST_P(ControllerCloseVerdict, AnInterruptedUpdateIsAFailure)
{
    startIn(GetParam().mode);
    GetParam().before(controller);
    MessageLoop::settle();
    send(new CloseRequest());

    EXPECT_EQ(controller.getResult(), GetParam().expectedResult);
    EXPECT_GE(application.quitRequests, 1);
}

// What the session's end is refused by: the controller says, and tells as it changes,
// whether an update is under way.
TEST_P(ControllerCloseVerdict, TellsWhetherAnUpdateIsUnderWay)
{
    std::vector<bool> told;
    controller.onUpdateUnderWay([&told](bool underWay) { told.push_back(underWay); });
    startIn(GetParam().mode);
    GetParam().before(controller);
    MessageLoop::settle();

    EXPECT_EQ(controller.isUpdateUnderWay(), GetParam().underWay);
    EXPECT_EQ(!told.empty() && told.back(), GetParam().underWay);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ControllerCloseVerdict,
    // An automatic run that ends before an update has succeeded did not do its job,
    // whatever ended it; a manual one closed with nothing started failed at nothing.
    testing::Values(CloseCase{"BeforeAnyUpdate", manual, [](auto&) {}, 0, false},
                    CloseCase{"AutomaticBeforeAnyPedal", automatic, [](auto&) {}, -1, false},
                    CloseCase{"WithANonBootDevice", automatic,
                              [](auto& c) { c.post(new DeviceFound("KV48")); }, -1, false},
                    CloseCase{"AfterAnAutomaticSuccess", automatic,
                              [](auto& c)
                              {
                                  c.post(new DeviceFound("KV48 boot"));
                                  c.post(new UpdateStatus(0));
                              },
                              0, false},
                    CloseCase{"DuringAPanelUpdate", manual, panelClick, -1, true},
                    CloseCase{"DuringAnUpdateThatIsErasing", manual, [](auto& c) { panelClickThen(c, 2); },
                              -1, true},
                    CloseCase{"DuringAnAutomaticUpdate", automatic,
                              [](auto& c) { c.post(new DeviceFound("KV48 boot")); }, -1, true},
                    CloseCase{"AfterSuccess", manual, [](auto& c) { panelClickThen(c, 0); }, 0, false},
                    CloseCase{"AfterFailure", manual, [](auto& c) { panelClickThen(c, 1); }, -1, false},
                    CloseCase{"AfterFailureAndASuccessfulRetry", manual,
                              [](auto& c)
                              {
                                  panelClickThen(c, 1);
                                  panelClickThen(c, 0);
                              },
                              0, false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{

using controller::Controller;

/** One message to the controller, what reaches its peers then, and the status texts among it. */
struct PlugStep
{
    std::function<BaseMessage*()> make;
    const char* expected;                   // recipient:code of every delivery, in order
    std::vector<const char*> expectedTexts; // the status texts among them
};

struct PlugCase
{
    const char* name;
    int mode;
    std::vector<PlugStep> steps;
    int expectedResult;
    int expectedQuits;
};

class ControllerPortChanges : public ControllerTest, public testing::WithParamInterface<PlugCase>
{
};

BaseMessage* portsChanged()
{
    return new PortsChanged();
}

// A look for the pedal reaches the model as the MIDI id request, which the start sends too.
constexpr const char* look = "model:14";

} // namespace

// The pedal plugged in, pulled and put into boot mode at any time while no update is under
// way: each change of the ports brings one look, never two at once, never one during an
// update, and the window says what to do.
TEST_P(ControllerPortChanges, LookAgainAndSayWhatToDo)
{
    startIn(GetParam().mode);
    int step = 0;
    for (const auto& each : GetParam().steps)
    {
        log.clear();
        send(each.make());
        EXPECT_EQ(log.summary(), juce::String(each.expected)) << "step " << step;
        juce::StringArray texts;
        for (const auto* text : each.expectedTexts)
            texts.add(text);
        EXPECT_EQ(viewTexts().joinIntoString(" | "), texts.joinIntoString(" | ")) << "step " << step;
        ++step;
    }
    EXPECT_EQ(controller.getResult(), GetParam().expectedResult);
    EXPECT_EQ(application.quitRequests, GetParam().expectedQuits);
}

INSTANTIATE_TEST_SUITE_P(
    Plugging, ControllerPortChanges,
    testing::Values(
        PlugCase{"PluggedInAfterTheStart",
                 manual,
                 {{[] { return new DeviceNotFound(); }, "view:19 view:10 view:7", {Controller::noPedalText}},
                  {portsChanged, look, {}},
                  {[] { return new DeviceFound("KV48 boot"); }, "view:20 view:10 view:6", {""}}},
                 0,
                 0},
        PlugCase{"ChangesDuringALookBringOneMoreOnceItIsAnswered",
                 manual,
                 {{portsChanged, "", {}},
                  {portsChanged, "", {}},
                  {[] { return new DeviceNotFound(); },
                   "view:19 view:10 view:7 model:14",
                   {Controller::noPedalText}},
                  {[] { return new DeviceFound("KV48"); },
                   "view:20 view:10 view:7",
                   {Controller::notInBootModeText}},
                  {portsChanged, look, {}}},
                 0,
                 0},
        PlugCase{"PulledThenBackInBootMode",
                 manual,
                 {{[] { return new DeviceFound("KV48"); },
                   "view:20 view:10 view:7",
                   {Controller::notInBootModeText}},
                  {portsChanged, look, {}},
                  {[] { return new DeviceNotFound(); }, "view:19 view:10 view:7", {Controller::noPedalText}},
                  {portsChanged, look, {}},
                  {[] { return new DeviceFound("KV48 boot"); }, "view:20 view:10 view:6", {""}}},
                 0,
                 0},
        PlugCase{
            "NoLookDuringAnUpdateOneAfterItsVerdict",
            manual,
            {{[] { return new DeviceFound("KV48 boot"); }, "view:20 view:6", {}},
             {[] { return new UpdateRequest(); }, "downloader:3 model:3 view:10", {""}},
             {portsChanged, "", {}},
             {[] { return new UpdateStatus(UpdateStatus::failed); }, "view:10", {Controller::failureText}},
             {portsChanged, look, {}},
             // The verdict stays on the status line.
             {[] { return new DeviceNotFound(); }, "view:19 view:7", {}}},
            -1,
            0},
        PlugCase{"AClickWhileALookIsOnItsWayKeepsTheLinkForTheTransfer",
                 manual,
                 {{[] { return new DeviceFound("KV48 boot"); }, "view:20 view:6", {}},
                  {portsChanged, look, {}},
                  {[] { return new UpdateRequest(); }, "downloader:3 model:3 view:10", {""}},
                  {[] { return new MidiIdResponse(0x3c); }, "", {}}},
                 0,
                 0},
        PlugCase{
            "AutomaticRunWaitsForBootModeThenStartsOnce",
            automatic,
            {{[] { return new DeviceFound("KV48"); }, "view:20 view:10", {Controller::notInBootModeText}},
             {portsChanged, look, {}},
             {[] { return new DeviceNotFound(); }, "view:19 view:10 view:7", {Controller::noPedalText}},
             {portsChanged, look, {}},
             {[] { return new DeviceFound("KV48 boot"); }, "view:20 view:10 downloader:3", {""}},
             {[] { return new UpdateStatus(UpdateStatus::failed); }, "view:10", {Controller::failureText}},
             {portsChanged, "", {}}},
            -1,
            1}),
    [](const auto& info) { return std::string(info.param.name); });
