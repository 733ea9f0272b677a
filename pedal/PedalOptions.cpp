#include "pedal/PedalOptions.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace pedal
{

namespace
{
using Settings = SimulatedPedal::Settings;
using Option = PedalOptions::Option;

constexpr int longestPauseMs = 600000;
constexpr int largestSvnNumber = 0x7fffffff;
constexpr int largestMidiId = 0x7f7f; // two 7-bit bytes
constexpr int largestModelId = 0x7f;
constexpr int noIndex = -1;
constexpr int eraseMessage = 0;
constexpr int firstDataBlock = 1; // the erase message before it is never lost
constexpr int firstRequest = 1;
constexpr const char* none = "none";
constexpr const char* yes = "yes";
constexpr const char* no = "no";

/** The whole text as a number in `base`, or nothing. */
std::optional<long long> wholeNumber(const juce::String& text, int base)
{
    const auto digits = text.toStdString();
    long long value = 0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    if (digits.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

/** A decimal number from `min` to `max`, or nothing. */
std::optional<int> numberWithin(const juce::String& text, int min, int max)
{
    const auto value = wholeNumber(text, 10);
    if (!value || *value < min || *value > max)
        return std::nullopt;
    return static_cast<int>(*value);
}

juce::String rangeText(int min, int max)
{
    return "a whole number from " + juce::String(min) + " to " + juce::String(max);
}

juce::String refusal(const char* name, const juce::String& wanted, const juce::String& text)
{
    return juce::String(name) + " takes " + wanted + ", not \"" + text + "\"";
}

Option flag(const char* name, const char* description, bool Settings::*field)
{
    return {name, "yes|no", description,
            [name, field](const juce::String& text, Settings& settings) -> juce::String
            {
                if (text != yes && text != no)
                    return refusal(name, "yes or no", text);
                settings.*field = text == yes;
                return {};
            },
            [field](const Settings& settings) { return juce::String(settings.*field ? yes : no); }};
}

Option number(const char* name, const char* value, const char* description, int Settings::*field, int min,
              int max)
{
    return {name, value, description,
            [name, field, min, max](const juce::String& text, Settings& settings) -> juce::String
            {
                const auto parsed = numberWithin(text, min, max);
                if (!parsed)
                    return refusal(name, rangeText(min, max), text);
                settings.*field = *parsed;
                return {};
            },
            [field](const Settings& settings) { return juce::String(settings.*field); }};
}

/** An index counted from `first` (into the image, or of a request), or "none" for -1. */
Option indexOrNone(const char* name, const char* description, int Settings::*field, int first)
{
    return {name, "INDEX|none", description,
            [name, field, first](const juce::String& text, Settings& settings) -> juce::String
            {
                if (text == none)
                {
                    settings.*field = noIndex;
                    return {};
                }
                const auto parsed = numberWithin(text, first, largestSvnNumber);
                if (!parsed)
                    return refusal(name, "none or " + rangeText(first, largestSvnNumber), text);
                settings.*field = *parsed;
                return {};
            },
            [field](const Settings& settings)
            { return settings.*field == noIndex ? juce::String(none) : juce::String(settings.*field); }};
}

Option portName(const char* name, const char* description, juce::String Settings::*field)
{
    return {name, "NAME", description,
            [name, field](const juce::String& text, Settings& settings) -> juce::String
            {
                if (text.trim().isEmpty())
                    return refusal(name, "a port name", text);
                settings.*field = text;
                return {};
            },
            [field](const Settings& settings) { return settings.*field; }};
}

Option midiId()
{
    constexpr const char* name = "midi-id";
    return {name, "ID",
            "the MIDI id it answers to: device id in the high byte, model id in the low byte (0x hex or "
            "decimal)",
            [](const juce::String& text, Settings& settings) -> juce::String
            {
                const auto value = text.startsWithIgnoreCase("0x") ? wholeNumber(text.substring(2), 16)
                                                                   : wholeNumber(text, 10);
                if (!value || *value < 0 || *value > largestMidiId || (*value & 0x80) != 0)
                    return refusal(name, "two 7-bit bytes, 0x0000 to 0x7f7f", text);
                settings.midiId = static_cast<std::uint16_t>(*value);
                return {};
            },
            [](const Settings& settings)
            { return "0x" + juce::String::toHexString(settings.midiId).paddedLeft('0', 4); }};
}

Option probeAnswerModelId()
{
    constexpr const char* name = "probe-answer-model-id";
    return {name, "ID|none", "answers probes under this model id instead of its own",
            [](const juce::String& text, Settings& settings) -> juce::String
            {
                if (text == none)
                {
                    settings.probeAnswerModelId.reset();
                    return {};
                }
                const auto parsed = numberWithin(text, 0, largestModelId);
                if (!parsed)
                    return refusal(name, "none or " + rangeText(0, largestModelId), text);
                settings.probeAnswerModelId = static_cast<std::uint8_t>(*parsed);
                return {};
            },
            [](const Settings& settings) {
                return settings.probeAnswerModelId ? juce::String(*settings.probeAnswerModelId)
                                                   : juce::String(none);
            }};
}

/** One of a few words, each for a value of the field; `wanted` lists them for a refusal. */
template <class Value>
Option choice(const char* name, const char* value, const char* wanted, const char* description,
              Value Settings::*field, std::vector<std::pair<juce::String, Value>> words)
{
    return {name, value, description,
            [name, wanted, field, words](const juce::String& text, Settings& settings) -> juce::String
            {
                for (const auto& [word, meaning] : words)
                    if (text == word)
                    {
                        settings.*field = meaning;
                        return {};
                    }
                return refusal(name, wanted, text);
            },
            [field, words](const Settings& settings)
            {
                for (const auto& [word, meaning] : words)
                    if (settings.*field == meaning)
                        return word;
                return juce::String();
            }};
}

Option wrongSvn()
{
    using WrongSvn = SimulatedPedal::WrongSvn;
    return choice(
        "wrong-svn", "never|always|first-time", "never, always or first-time",
        "reports an SVN number one above the one it runs", &Settings::wrongSvn,
        {{"never", WrongSvn::never}, {"always", WrongSvn::always}, {"first-time", WrongSvn::firstTime}});
}

Option answersAs()
{
    using AnswersAs = SimulatedPedal::AnswersAs;
    return choice("answers-as", "simulated|real", "simulated or real",
                  "answers probes marked as a simulated pedal, or exactly as the real pedal does (which a "
                  "test-image updater refuses)",
                  &Settings::answersAs, {{"simulated", AnswersAs::simulated}, {"real", AnswersAs::real}});
}
} // namespace

const std::vector<Option>& PedalOptions::all()
{
    static const std::vector<Option> options{
        portName("boot-name", "name of its port pair in boot mode", &Settings::bootName),
        portName("firmware-name", "name of its port pair after the restart", &Settings::firmwareName),
        midiId(),
        number("previous-svn", "NUMBER", "SVN number of the firmware it runs before an update",
               &Settings::previousSvnNumber, 0, largestSvnNumber),
        flag("acknowledges", "acknowledgement mode: reports the end of erasing and acknowledges every block",
             &Settings::acknowledges),
        number("erase-ms", "MS", "acknowledgement mode: how long erasing takes", &Settings::eraseMs, 0,
               longestPauseMs),
        number("restart-ms", "MS", "after the last block, how long until its ports are back",
               &Settings::restartMs, 0, longestPauseMs),
        number("plugged-in-after-ms", "MS", "its cable is plugged in this long after it starts (0: at once)",
               &Settings::pluggedInAfterMs, 0, longestPauseMs),
        answersAs(),
        flag("answers-probes", "answers probes that carry its MIDI id", &Settings::answersProbes),
        probeAnswerModelId(),
        flag("comes-back", "its ports come back after the restart (no: gone for good)", &Settings::comesBack),
        number("answers-probe-from-attempt", "N", "after the restart, ignores the probes before the N-th",
               &Settings::answersProbeFromAttempt, 1, largestSvnNumber),
        flag("answers-svn-requests", "answers SVN number requests", &Settings::answersSvnRequests),
        wrongSvn(),
        indexOrNone("drops-package", "loses the image message with this index (1 = first data block)",
                    &Settings::dropsPackage, firstDataBlock),
        indexOrNone(
            "vanishes-after-package",
            "its ports vanish for good after the image message with this index (0 = the erase message)",
            &Settings::vanishesAfterPackage, eraseMessage),
        indexOrNone("vanishes-at-svn-request",
                    "its ports vanish for good at the SVN number request with this number (1 = first), "
                    "unanswered",
                    &Settings::vanishesAtSvnRequest, firstRequest),
        flag("sends-foreign-traffic",
             "with every answer, also sends other makers' SysEx, other ids, cut-off SysEx, notes and clock",
             &Settings::sendsForeignTraffic),
    };
    return options;
}

const PedalOptions::Option* PedalOptions::find(const juce::String& name)
{
    const auto& options = all();
    const auto found = std::find_if(options.begin(), options.end(),
                                    [&name](const Option& option) { return name == option.name; });
    return found == options.end() ? nullptr : &*found;
}

juce::String PedalOptions::set(const juce::String& name, const juce::String& text,
                               SimulatedPedal::Settings& settings)
{
    const auto* option = find(name);
    if (option == nullptr)
        return "no option \"" + name + "\"";
    return option->parse(text, settings);
}

juce::String PedalOptions::describe(const juce::String& prefix)
{
    const Settings defaults;
    std::vector<juce::String> forms;
    int widest = 0;
    for (const auto& option : all())
    {
        forms.push_back(prefix + option.name + "=" + option.value);
        widest = std::max(widest, forms.back().length());
    }

    juce::String text;
    for (std::size_t i = 0; i < forms.size(); ++i)
        text << "  " << forms[i].paddedRight(' ', widest + 2) << all()[i].description
             << " (default: " << all()[i].show(defaults) << ")\n";
    return text;
}

} // namespace pedal
