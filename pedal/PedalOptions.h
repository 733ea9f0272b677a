#pragma once

#include "pedal/SimulatedPedal.h"

#include <functional>
#include <vector>

namespace pedal
{

/**
    The simulated pedal's settings by name, in one table for every program that lets a
    person choose them: the standalone pedal takes them as command-line options
    ("--restart-ms=2000"), and the same names can be read from anywhere else that gives
    text (an environment variable per name, for instance).

    Names are lower case words joined by '-'. Values are decimal numbers (a MIDI id also
    as 0x hexadecimal), "yes" or "no", or one of the words an option lists. A value is
    checked before it is stored: a bad one leaves the settings as they were and comes
    back as a message that names the option and says what it takes.
*/
class PedalOptions
{
public:
    struct Option
    {
        const char* name;
        /** What the value looks like in the help, e.g. "MS" or "yes|no". */
        const char* value;
        const char* description;
        /** Stores the value from text; the error message, or empty when it was good. */
        std::function<juce::String(const juce::String& text, SimulatedPedal::Settings& settings)> parse;
        /** The value that `settings` holds, as the text that would set it. */
        std::function<juce::String(const SimulatedPedal::Settings& settings)> show;
    };

    /** Every option, in the order the help lists them. */
    static const std::vector<Option>& all();

    /** The option of this name, or nothing. */
    static const Option* find(const juce::String& name);

    /** Sets option `name` from `text`; the error message, or empty when both were good. */
    static juce::String set(const juce::String& name, const juce::String& text,
                            SimulatedPedal::Settings& settings);

    /**
        One line per option, "  <prefix><name>=<value>" followed by its description and
        its default. With prefix "--" it is the body of a program's --help.
    */
    static juce::String describe(const juce::String& prefix);
};

} // namespace pedal
