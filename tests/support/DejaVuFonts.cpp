// Text renders the same on every machine only when it is drawn with the same font. The
// framework picks its default sans-serif typeface among the fonts it finds, so a test
// process that draws text looks only where tools/setup's font package (fonts-dejavu-core)
// puts its fonts. The program itself sets no font.
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

constexpr const char* setupFontFolder = "/usr/share/fonts/truetype/dejavu";

class DejaVuFontsOnly final : public testing::Environment
{
public:
    // Before the first test: the framework reads the variable when it first lists fonts.
    void SetUp() override { setenv("JUCE_FONT_PATH", setupFontFolder, 1); }
};

const testing::Environment* const fonts = testing::AddGlobalTestEnvironment(new DejaVuFontsOnly);

} // namespace
