#include "pedal/PedalOptions.h"
#include "pedal/PaceFigures.h"

#include <gtest/gtest.h>

#include <functional>

using pedal::PaceFigures;
using pedal::PedalOptions;
using Settings = pedal::SimulatedPedal::Settings;
using WrongSvn = pedal::SimulatedPedal::WrongSvn;
using AnswersAs = pedal::SimulatedPedal::AnswersAs;

namespace
{

struct GoodValue
{
    const char* name;
    const char* text;
    std::function<bool(const Settings&)> holds;
};

struct BadValue
{
    const char* name;
    const char* text;
    const char* complaint; // part of the message
};

} // namespace

TEST(PedalOptions, StoreGoodValues)
{
    const std::vector<GoodValue> cases{
        {"restart-ms", "2000", [](const Settings& s) { return s.restartMs == 2000; }},
        {"restart-ms", "0", [](const Settings& s) { return s.restartMs == 0; }},
        {"plugged-in-after-ms", "3000", [](const Settings& s) { return s.pluggedInAfterMs == 3000; }},
        {"erase-ms", "600000", [](const Settings& s) { return s.eraseMs == 600000; }},
        {"midi-id", "0x0140", [](const Settings& s) { return s.midiId == 0x0140; }},
        {"midi-id", "0X7f7f", [](const Settings& s) { return s.midiId == 0x7f7f; }},
        {"midi-id", "60", [](const Settings& s) { return s.midiId == 0x003c; }},
        {"comes-back", "no", [](const Settings& s) { return !s.comesBack; }},
        {"acknowledges", "yes", [](const Settings& s) { return s.acknowledges; }},
        {"wrong-svn", "first-time", [](const Settings& s) { return s.wrongSvn == WrongSvn::firstTime; }},
        {"answers-as", "real", [](const Settings& s) { return s.answersAs == AnswersAs::real; }},
        {"probe-answer-model-id", "61", [](const Settings& s) { return s.probeAnswerModelId == 61; }},
        {"drops-package", "17", [](const Settings& s) { return s.dropsPackage == 17; }},
        {"vanishes-after-package", "none", [](const Settings& s) { return s.vanishesAfterPackage == -1; }},
        {"vanishes-after-package", "0", [](const Settings& s) { return s.vanishesAfterPackage == 0; }},
        {"vanishes-at-svn-request", "2", [](const Settings& s) { return s.vanishesAtSvnRequest == 2; }},
        {"boot-name", "Other boot", [](const Settings& s) { return s.bootName == "Other boot"; }},
        {"previous-svn", "2147483647", [](const Settings& s) { return s.previousSvnNumber == 2147483647; }},
    };

    for (const auto& good : cases)
    {
        Settings settings;
        settings.vanishesAfterPackage = 5;
        EXPECT_EQ(PedalOptions::set(good.name, good.text, settings), "") << good.name << "=" << good.text;
        EXPECT_TRUE(good.holds(settings)) << good.name << "=" << good.text;
    }
}

TEST(PedalOptions, RefuseBadValuesWithAMessageAndKeepTheSettings)
{
    const std::vector<BadValue> cases{
        {"restart-ms", "abc", "restart-ms takes a whole number from 0 to 600000, not \"abc\""},
        {"restart-ms", "-1", "restart-ms takes"},
        {"restart-ms", "600001", "restart-ms takes"},
        {"restart-ms", "20ms", "restart-ms takes"},
        {"restart-ms", "", "restart-ms takes"},
        {"midi-id", "0x0080", "midi-id takes two 7-bit bytes"}, // the model id's top bit
        {"midi-id", "0x8000", "midi-id takes"},
        {"midi-id", "0x", "midi-id takes"},
        {"comes-back", "maybe", "comes-back takes yes or no"},
        {"comes-back", "YES", "comes-back takes yes or no"},
        {"wrong-svn", "sometimes", "wrong-svn takes never, always or first-time"},
        {"answers-as", "Real", "answers-as takes simulated or real"},
        {"probe-answer-model-id", "128", "probe-answer-model-id takes none or"},
        {"drops-package", "0", "drops-package takes none or a whole number from 1"},
        {"vanishes-at-svn-request", "0", "vanishes-at-svn-request takes none or a whole number from 1"},
        {"answers-probe-from-attempt", "0", "answers-probe-from-attempt takes"},
        {"boot-name", "  ", "boot-name takes a port name"},
        {"restart", "10", "no option \"restart\""},
    };

    for (const auto& bad : cases)
    {
        Settings settings;
        const auto message = PedalOptions::set(bad.name, bad.text, settings);
        EXPECT_TRUE(message.contains(bad.complaint)) << bad.name << "=" << bad.text << ": " << message;

        const Settings untouched;
        for (const auto& option : PedalOptions::all())
            EXPECT_EQ(option.show(settings), option.show(untouched)) << bad.name << "=" << bad.text;
    }
}

TEST(PedalOptions, ShowEachDefaultAsTextThatSetsItAgainAndListItInTheHelp)
{
    const Settings defaults;
    const auto help = PedalOptions::describe("--");
    for (const auto& option : PedalOptions::all())
    {
        Settings settings;
        const auto shown = option.show(defaults);
        EXPECT_EQ(option.parse(shown, settings), "") << option.name << "=" << shown;
        EXPECT_TRUE(help.contains(juce::String("--") + option.name + "=" + option.value)) << option.name;
        EXPECT_TRUE(help.contains("(default: " + shown + ")")) << option.name;
    }
}

TEST(PaceFigures, FromTheArrivalTimesOfAnImage)
{
    struct Case
    {
        const char* what;
        std::vector<double> times;
        double eraseWait, p1, median, p99, shortest, longest;
    };
    const std::vector<Case> cases{
        {"odd number of gaps", {0, 20000, 20100, 20190, 20320}, 20000, 90, 100, 130, 90, 130},
        {"even number of gaps", {5, 20005, 20105, 20207, 20305, 20409}, 20000, 98, 101, 104, 98, 104},
    };

    for (const auto& c : cases)
    {
        const auto figures = PaceFigures::of(c.times);
        ASSERT_TRUE(figures) << c.what;
        EXPECT_EQ(figures->gaps, static_cast<int>(c.times.size()) - 2) << c.what;
        EXPECT_DOUBLE_EQ(figures->eraseWaitMs, c.eraseWait) << c.what;
        EXPECT_DOUBLE_EQ(figures->p1GapMs, c.p1) << c.what;
        EXPECT_DOUBLE_EQ(figures->medianGapMs, c.median) << c.what;
        EXPECT_DOUBLE_EQ(figures->p99GapMs, c.p99) << c.what;
        EXPECT_DOUBLE_EQ(figures->shortestGapMs, c.shortest) << c.what;
        EXPECT_DOUBLE_EQ(figures->longestGapMs, c.longest) << c.what;
    }
}

TEST(PaceFigures, TheOuterPercentilesAreNearestRanks)
{
    // 200 gaps: the 198th smallest is the 99th percentile, the 3rd smallest the 1st.
    for (const int oddGaps : {2, 3})
    {
        std::vector<double> slow{0, 20000};
        std::vector<double> fast{0, 20000};
        for (int gap = 0; gap < 200; ++gap)
        {
            slow.push_back(slow.back() + (gap < oddGaps ? 150 : 100));
            fast.push_back(fast.back() + (gap < oddGaps ? 50 : 100));
        }
        EXPECT_DOUBLE_EQ(PaceFigures::of(slow)->p99GapMs, oddGaps == 2 ? 100 : 150)
            << oddGaps << " slow gaps";
        EXPECT_DOUBLE_EQ(PaceFigures::of(fast)->p1GapMs, oddGaps == 2 ? 100 : 50) << oddGaps << " fast gaps";
    }
}

TEST(PaceFigures, NeedTwoDataBlocks)
{
    EXPECT_FALSE(PaceFigures::of({}));
    EXPECT_FALSE(PaceFigures::of({0, 20000}));
    EXPECT_TRUE(PaceFigures::of({0, 20000, 20100}));
}
