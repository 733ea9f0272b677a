#include "midi/PortPairing.h"

namespace midi
{

namespace
{

// What a port's name says of the device it belongs to.
struct PortOfDevice
{
    juce::String device;
    int number = 1;
    bool mayBeCut = false; // the name reached the limit, so its end may be missing
};

constexpr const char* inputWrapper = "MIDIIN";
constexpr const char* outputWrapper = "MIDIOUT";
const juce::StringArray directionWords{"In", "Out", "Input", "Output"};

juce::String withoutDirectionWord(const juce::String& name)
{
    const auto lastSpace = name.lastIndexOfChar(' ');
    if (lastSpace <= 0 || !directionWords.contains(name.substring(lastSpace + 1), true))
        return name;
    return name.substring(0, lastSpace).trimEnd();
}

// "MIDIIN2 (KV48 boot)" is the second port of "KV48 boot"; once cut, it may have lost its
// closing bracket and more.
PortOfDevice portOf(const juce::String& name, const char* wrapper)
{
    PortOfDevice port;
    port.mayBeCut = name.length() >= PortPairing::longestName;
    port.device = name;

    if (name.startsWith(wrapper))
    {
        const auto rest = name.substring(juce::String(wrapper).length());
        const auto digits = rest.initialSectionContainingOnly("0123456789");
        const auto opened = rest.substring(digits.length());
        if (digits.isNotEmpty() && opened.startsWith(" ("))
        {
            const auto inside = opened.substring(2);
            if (inside.endsWithChar(')'))
                port = {inside.dropLastCharacters(1), digits.getIntValue(), port.mayBeCut};
            else if (port.mayBeCut)
                port = {inside, digits.getIntValue(), true};
        }
    }

    port.device = withoutDirectionWord(port.device);
    return port;
}

bool namesMatch(const PortOfDevice& a, const PortOfDevice& b)
{
    return a.device == b.device || (a.mayBeCut && b.device.startsWith(a.device)) ||
           (b.mayBeCut && a.device.startsWith(b.device));
}

} // namespace

bool PortPairing::sameDevice(const juce::String& inputName, const juce::String& outputName)
{
    if (inputName == outputName)
        return true;

    const auto input = portOf(inputName, inputWrapper);
    const auto output = portOf(outputName, outputWrapper);
    return input.number == output.number && input.device.isNotEmpty() && namesMatch(input, output);
}

} // namespace midi
