// Checks a firmware image and turns it into C++ source, so that the program carries the
// image as constant data and reads no file at run time. A broken image fails the build
// with the offset of the first fault.
//
// usage: embed_firmware <image file> <output .cpp> [--test-image]
//   --test-image  the image is the committed stand-in: the program says so where people
//                 look, and its simulated build never writes it into a real pedal

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace
{

constexpr std::uint8_t startOfExclusive = 0xf0;
constexpr std::uint8_t endOfExclusive = 0xf7;
constexpr std::uint8_t header[] = {0xf0, 0x00, 0x5c, 0x47};

struct Fault
{
    std::size_t offset;
    std::string what;
};

/** The first way in which `image` is not a run of complete device messages, if any. */
std::optional<Fault> findFault(const std::vector<std::uint8_t>& image)
{
    if (image.empty())
        return Fault{0, "the image holds no messages"};

    std::size_t start = 0;
    while (start < image.size())
    {
        if (image[start] != startOfExclusive)
            return Fault{start, "a message does not start with F0"};

        for (std::size_t i = 0; i < std::size(header); ++i)
            if (start + i >= image.size() || image[start + i] != header[i])
                return Fault{start + i, "a message header is not F0 00 5C 47"};

        std::size_t at = start + 1;
        while (at < image.size() && image[at] != endOfExclusive)
        {
            if (image[at] >= 0x80)
                return Fault{at, "a byte of 0x80 or more inside a message"};
            ++at;
        }

        if (at == image.size())
            return Fault{image.size() - 1, "the image does not end with F7"};

        start = at + 1;
    }

    return std::nullopt;
}

bool writeSource(const std::vector<std::uint8_t>& image, bool testImage, const char* path)
{
    std::ofstream out(path);
    out << "// Generated from the firmware image by embed_firmware; do not edit.\n"
           "#include \"model/EmbeddedImage.h\"\n\n"
           "namespace model::embedded\n{\n\n"
           "const std::uint8_t image[] = {\n";

    for (std::size_t i = 0; i < image.size(); ++i)
    {
        out << static_cast<unsigned>(image[i]) << ',';
        if (i % 32 == 31)
            out << '\n';
    }

    out << "};\n\nconst std::size_t imageSize = " << image.size() << ";\n"
        << "const bool isTestImage = " << (testImage ? "true" : "false")
        << ";\n\n} // namespace model::embedded\n";
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    const bool testImage = argc == 4 && std::string(argv[3]) == "--test-image";
    if (argc != 3 && !testImage)
    {
        std::fprintf(stderr, "usage: %s <image file> <output .cpp> [--test-image]\n", argv[0]);
        return 2;
    }

    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "firmware image %s: cannot be read\n", argv[1]);
        return 1;
    }
    const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};

    if (const auto fault = findFault(image))
    {
        std::fprintf(stderr, "firmware image %s: broken at offset %zu (0x%zx): %s\n", argv[1], fault->offset,
                     fault->offset, fault->what.c_str());
        return 1;
    }

    if (!writeSource(image, testImage, argv[2]))
    {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
