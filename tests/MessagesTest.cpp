#include "messages/Messages.h"
#include "support/MessageLoop.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace message;
using testing_support::DeliveryLog;
using testing_support::MessageLoop;
using testing_support::Recorder;

namespace
{

struct CodeCase
{
    const char* name;
    std::function<BaseMessage*()> make;
    std::int32_t expectedCode;
};

class MessageCodes : public testing::TestWithParam<CodeCase>
{
};

const juce::Array<std::uint8_t> someBytes{0xf0, 0x01, 0xf7};

} // namespace

TEST_P(MessageCodes, EachClassCarriesItsOwnCode)
{
    const std::unique_ptr<BaseMessage> message(GetParam().make());
    EXPECT_EQ(message->type, GetParam().expectedCode);
}

INSTANTIATE_TEST_SUITE_P(
    AllClasses, MessageCodes,
    testing::Values(CodeCase{"HelpRequest", [] { return new HelpRequest(); }, 0},
                    CodeCase{"HelpResponse", [] { return new HelpResponse("h"); }, 1},
                    CodeCase{"CloseRequest", [] { return new CloseRequest(); }, 2},
                    CodeCase{"UpdateRequest", [] { return new UpdateRequest(); }, 3},
                    CodeCase{"ProductInfoRequest", [] { return new ProductInfoRequest(); }, 4},
                    CodeCase{"ProductInfoResponse", [] { return new ProductInfoResponse("p"); }, 5},
                    CodeCase{"UpdateButtonEnable", [] { return new UpdateButtonEnable(); }, 6},
                    CodeCase{"UpdateButtonDisable", [] { return new UpdateButtonDisable(); }, 7},
                    CodeCase{"TextMessage", [] { return new TextMessage("t"); }, 10},
                    CodeCase{"NextPackageRequest", [] { return new NextPackageRequest(); }, 11},
                    CodeCase{"NextPackageResponse", [] { return new NextPackageResponse(0, 1, someBytes); },
                             12},
                    CodeCase{"ProgressUpdate", [] { return new ProgressUpdate(0.5); }, 13},
                    CodeCase{"MidiIdRequest", [] { return new MidiIdRequest(); }, 14},
                    CodeCase{"MidiIdResponse", [] { return new MidiIdResponse(0x3c); }, 15},
                    CodeCase{"SVNUpdate", [] { return new SVNUpdate(SVNUpdate::fromImage, "1"); }, 16},
                    CodeCase{"SVNNumberRequest", [] { return new SVNNumberRequest(); }, 17},
                    CodeCase{"DeviceNotFound", [] { return new DeviceNotFound(); }, 19},
                    CodeCase{"DeviceFound", [] { return new DeviceFound("d"); }, 20},
                    CodeCase{"UpdateStatus", [] { return new UpdateStatus(2); }, 21},
                    CodeCase{"OpenMidiDevice", [] { return new OpenMidiDevice(0x3c); }, 22},
                    CodeCase{"DevicesInUse", [] { return new DevicesInUse({"d"}); }, 23},
                    CodeCase{"DeviceRefused", [] { return new DeviceRefused("d"); }, 24},
                    CodeCase{"PortsChanged", [] { return new PortsChanged(); }, 25}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{

struct EqualsCase
{
    const char* name;
    std::function<BaseMessage*()> left;
    std::function<BaseMessage*()> right;
    bool equal;
};

class MessageEquality : public testing::TestWithParam<EqualsCase>
{
};

const double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST_P(MessageEquality, ComparesCodeThenEveryPayloadField)
{
    const std::unique_ptr<BaseMessage> left(GetParam().left());
    const std::unique_ptr<BaseMessage> right(GetParam().right());
    EXPECT_EQ(left->equals(*right), GetParam().equal);
    EXPECT_EQ(right->equals(*left), GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, MessageEquality,
    testing::Values(EqualsCase{"SignalsOfOneCode", [] { return new CloseRequest(); },
                               [] { return new CloseRequest(); }, true},
                    EqualsCase{"SignalsOfTwoCodes", [] { return new UpdateButtonEnable(); },
                               [] { return new UpdateButtonDisable(); }, false},
                    EqualsCase{"SameTextOtherCode", [] { return new HelpResponse("x"); },
                               [] { return new ProductInfoResponse("x"); }, false},
                    EqualsCase{"TextDiffersInCaseOnly", [] { return new TextMessage("Boot"); },
                               [] { return new TextMessage("boot"); }, false},
                    EqualsCase{"SameText", [] { return new TextMessage("Erasing"); },
                               [] { return new TextMessage("Erasing"); }, true},
                    EqualsCase{"ProgressNaNNeverEqual", [] { return new ProgressUpdate(notANumber); },
                               [] { return new ProgressUpdate(notANumber); }, false},
                    EqualsCase{"ProgressNaNAndNumber", [] { return new ProgressUpdate(notANumber); },
                               [] { return new ProgressUpdate(0.5); }, false},
                    EqualsCase{"ProgressSame", [] { return new ProgressUpdate(0.25); },
                               [] { return new ProgressUpdate(0.25); }, true},
                    EqualsCase{"BytesDifferInLengthOnly",
                               [] {
                                   return new NextPackageResponse(3, 539, {0xf0, 0x01, 0xf7});
                               },
                               [] {
                                   return new NextPackageResponse(3, 539, {0xf0, 0x01, 0xf7, 0x00});
                               },
                               false},
                    EqualsCase{"BytesDifferInOneByte",
                               [] {
                                   return new NextPackageResponse(3, 539, {0xf0, 0x01, 0xf7});
                               },
                               [] {
                                   return new NextPackageResponse(3, 539, {0xf0, 0x02, 0xf7});
                               },
                               false},
                    EqualsCase{"PackageIndexDiffers", [] { return new NextPackageResponse(3, 539, {}); },
                               [] { return new NextPackageResponse(4, 539, {}); }, false},
                    EqualsCase{"PackageCountDiffers", [] { return new NextPackageResponse(3, 539, {}); },
                               [] { return new NextPackageResponse(3, 540, {}); }, false},
                    EqualsCase{"SamePackage",
                               [] {
                                   return new NextPackageResponse(3, 539, {0xf0, 0xf7});
                               },
                               [] {
                                   return new NextPackageResponse(3, 539, {0xf0, 0xf7});
                               },
                               true},
                    EqualsCase{"SvnSourceDiffers", [] { return new SVNUpdate(SVNUpdate::fromDevice, "7"); },
                               [] { return new SVNUpdate(SVNUpdate::fromImage, "7"); }, false},
                    EqualsCase{"SvnNumberDiffers", [] { return new SVNUpdate(2, "7"); },
                               [] { return new SVNUpdate(2, "8"); }, false},
                    EqualsCase{"MidiIdSameValueOtherCode", [] { return new MidiIdResponse(0x3c); },
                               [] { return new OpenMidiDevice(0x3c); }, false},
                    EqualsCase{"MidiIdDiffers", [] { return new OpenMidiDevice(0x3c); },
                               [] { return new OpenMidiDevice(0x3d); }, false},
                    EqualsCase{"DeviceNameDiffers", [] { return new DeviceFound("KV48 boot"); },
                               [] { return new DeviceFound("KV48"); }, false},
                    EqualsCase{"StatusDiffers", [] { return new UpdateStatus(0); },
                               [] { return new UpdateStatus(1); }, false},
                    EqualsCase{"SameStatus", [] { return new UpdateStatus(3); },
                               [] { return new UpdateStatus(3); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageDelivery, ForwardedObjectStaysAliveUntilItsLastDelivery)
{
    DeliveryLog log;
    Recorder<model::ModelInterface> last(log, "last", nullptr);

    // Passes whatever it is handed on to `last`, as the controller and the main window do.
    class Forwarder final : public message::Listener
    {
    public:
        explicit Forwarder(message::Listener& nextOne) : next(nextOne) {}
        void handle(BaseMessage& message) override
        {
            forwarded = &message;
            next.post(&message);
        }
        message::Listener& next;
        BaseMessage* forwarded = nullptr;
    } forwarder(last);

    auto* sent = new TextMessage("hello");
    forwarder.post(sent);

    ASSERT_TRUE(MessageLoop::runUntil([&] { return log.size() == 1; }));
    EXPECT_EQ(forwarder.forwarded, sent);
    EXPECT_EQ(log[0].message.get(), sent);
    EXPECT_EQ(log[0].as<TextMessage>().text, "hello");
}
