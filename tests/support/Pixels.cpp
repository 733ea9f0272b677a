#include "support/Pixels.h"

#include <cstdlib>
#include <cstring>

namespace testing_support
{

juce::Image render(int width, int height, const std::function<void(juce::Graphics&)>& draw)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    draw(g);
    return image;
}

juce::Image snapshot(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

std::string argb(juce::Colour colour)
{
    return juce::String::toHexString(static_cast<int>(colour.getARGB())).paddedLeft('0', 8).toStdString();
}

std::string argbAt(const juce::Image& image, int x, int y)
{
    return argb(image.getPixelAt(x, y));
}

int channelDistance(juce::Colour a, juce::Colour b)
{
    return juce::jmax(std::abs(a.getAlpha() - b.getAlpha()), std::abs(a.getRed() - b.getRed()),
                      std::abs(a.getGreen() - b.getGreen()), std::abs(a.getBlue() - b.getBlue()));
}

juce::Rectangle<int> boundsOf(const juce::Image& image, const std::function<bool(juce::Colour)>& counts)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (counts(image.getPixelAt(x, y)))
                area = area.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : area.getUnion({x, y, 1, 1});
    return area;
}

juce::Colour brightest(const juce::Image& image)
{
    juce::Colour best;
    int bestSum = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt(x, y);
            const int sum = pixel.getRed() + pixel.getGreen() + pixel.getBlue();
            if (sum > bestSum)
            {
                best = pixel;
                bestSum = sum;
            }
        }
    return best;
}

bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;

    const juce::Image::BitmapData first(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second(b, juce::Image::BitmapData::readOnly);
    const auto rowBytes = static_cast<std::size_t>(first.width * first.pixelStride);
    for (int y = 0; y < first.height; ++y)
        if (std::memcmp(first.getLinePointer(y), second.getLinePointer(y), rowBytes) != 0)
            return false;
    return true;
}

juce::Image screenshot(const juce::String& fileName)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(fileName);
    juce::ChildProcess import;
    if (!import.start(juce::StringArray{"import", "-window", "root", file.getFullPathName()}) ||
        !import.waitForProcessToFinish(10000) || import.getExitCode() != 0)
        return {};
    return juce::ImageFileFormat::loadFrom(file);
}

} // namespace testing_support
