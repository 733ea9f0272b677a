#include "model/Model.h"
#include "model/EmbeddedImage.h"
#include "model/FirmwareClass.h"
#include "support/MessageLoop.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

using namespace message;
using testing_support::DeliveryLog;
using testing_support::MessageLoop;
using testing_support::RawMessage;
using testing_support::Recorder;

namespace
{

/** The model with the embedded image, answering a recording controller. */
class ModelTest : public testing::Test
{
protected:
    /** Posts a request to the model and returns what it answered, if anything. */
    std::vector<testing_support::Delivery> ask(BaseMessage* request)
    {
        log.clear();
        model.post(request);
        MessageLoop::settle();
        return log.all();
    }

    const NextPackageResponse& nextPackage()
    {
        const auto answers = ask(new NextPackageRequest());
        EXPECT_EQ(answers.size(), 1u);
        lastAnswer = answers.back();
        return lastAnswer.as<NextPackageResponse>();
    }

    void skipPackages(int count)
    {
        for (int i = 0; i < count; ++i)
            model.post(new NextPackageRequest());
        MessageLoop::settle();
    }

    DeliveryLog log;
    Recorder<controller::ControllerIF> controller{log, "controller"};
    FirmwareClass firmware;
    model::Model model{&controller, &firmware, true};
    testing_support::Delivery lastAnswer;
};

} // namespace

TEST_F(ModelTest, AnswersPackageRequestsWithIndexCountAndBytes)
{
    const auto& first = nextPackage();
    EXPECT_EQ(first.packageIndex, 0u);
    EXPECT_EQ(first.packageCount, 539u);
    EXPECT_EQ(first.data, juce::Array<std::uint8_t>(firmware.getData(), 9));

    skipPackages(537);
    const auto& last = nextPackage();
    EXPECT_EQ(last.packageIndex, 538u);
    EXPECT_EQ(last.packageCount, 539u);
    EXPECT_EQ(last.data, juce::Array<std::uint8_t>(firmware.getData() + firmware.getSize() - 16, 16));

    const auto& pastTheEnd = nextPackage();
    EXPECT_EQ(pastTheEnd.packageIndex, 539u);
    EXPECT_EQ(pastTheEnd.packageCount, 539u);
    EXPECT_TRUE(pastTheEnd.data.isEmpty());

    const auto& further = nextPackage();
    EXPECT_EQ(further.packageIndex, 540u);
    EXPECT_TRUE(further.data.isEmpty());
}

TEST_F(ModelTest, UpdateRequestRewindsToTheFirstPackage)
{
    skipPackages(100);
    EXPECT_TRUE(ask(new UpdateRequest()).empty()) << "a rewind is not answered";

    const auto& again = nextPackage();
    EXPECT_EQ(again.packageIndex, 0u);
    EXPECT_EQ(again.packageCount, 539u);
    EXPECT_EQ(again.data, juce::Array<std::uint8_t>(firmware.getData(), 9));
    EXPECT_EQ(nextPackage().data.size(), 599);
}

TEST_F(ModelTest, AnswersProductMidiIdAndSvnRequests)
{
    auto answers = ask(new ProductInfoRequest());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].type(), Code::productInfoResponse);
    EXPECT_EQ(answers[0].as<ProductInfoResponse>().text,
              juce::String("This software updater will update your KV48 firmware to version 1.0.8") +
                  (model::embedded::isTestImage ? " (test image)" : ""));

    answers = ask(new MidiIdRequest());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].type(), Code::midiIdResponse);
    EXPECT_EQ(answers[0].as<MidiIdResponse>().midiId, 0x003c);

    answers = ask(new SVNNumberRequest());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].as<SVNUpdate>().equals(SVNUpdate(SVNUpdate::fromImage, "268578817")));
}

// A build with an image made for tests says so in the product line, the first thing a
// user reads; with the pedal's firmware the line is exactly the product sentence.
TEST_F(ModelTest, ProductLineSaysWhenTheImageIsMadeForTests)
{
    struct TestImage : FirmwareBaseClass
    {
        TestImage() : FirmwareBaseClass("KV48", "1.0.8", 1) {}
        bool isTestImage() const override { return true; }
    };
    const std::pair<std::unique_ptr<FirmwareBaseClass>, const char*> images[] = {
        {std::make_unique<FirmwareBaseClass>("KV48", "1.0.8", 1),
         "This software updater will update your KV48 firmware to version 1.0.8"},
        {std::make_unique<TestImage>(),
         "This software updater will update your KV48 firmware to version 1.0.8 (test image)"},
    };
    for (const auto& [image, expected] : images)
    {
        model::Model imageModel(&controller, image.get(), true);
        log.clear();
        imageModel.post(new ProductInfoRequest());
        MessageLoop::settle();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].as<ProductInfoResponse>().text, expected);
    }
}

TEST_F(ModelTest, SvnAnswerIsTheVersionTextWhenNotReadAsANumber)
{
    model::Model versionModel(&controller, &firmware, false);
    versionModel.post(new SVNNumberRequest());
    MessageLoop::settle();

    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].as<SVNUpdate>().equals(SVNUpdate(SVNUpdate::fromImage, "1.0.8")));
}

TEST_F(ModelTest, HelpTextIsExactlyTheProcedure)
{
    const auto answers = ask(new HelpRequest());
    ASSERT_EQ(answers.size(), 1u);
    const auto text = answers[0].as<HelpResponse>().text;

    const auto expected = juce::File(UPDATER_TEST_FIXTURES).getChildFile("help_text.txt").loadFileAsString();
    ASSERT_EQ(expected.length(), 995) << "fixture damaged";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.length(), 995);
    EXPECT_EQ(text.indexOfChar('\r'), -1);
    EXPECT_TRUE(text.startsWithChar('\n'));
    EXPECT_TRUE(text.endsWithChar('\n'));
}

TEST_F(ModelTest, IgnoresEveryOtherTypeWithoutAnswerOrChange)
{
    skipPackages(3);
    for (const auto code : {2, 5, 6, 7, 8, 9, 10, 12, 13, 15, 16, 18, 19, 20, 21, 22, 23})
        EXPECT_TRUE(ask(new RawMessage(code)).empty()) << "code " << code;

    EXPECT_EQ(nextPackage().packageIndex, 3u);
}
