// Writes the stand-in KV48 firmware image: the same structure as the pedal's real image,
// with seeded pseudo-random content, so that the program can be built and tested without
// the vendor's file. A vendor drops the real image in with -DUPDATER_FIRMWARE_IMAGE=<file>.
//
// Structure (539 System Exclusive messages back to back, 321688 bytes):
//   message 1        9 bytes   F0 00 5C 47 00 3C 51 <1 payload byte> F7           (erase)
//   messages 2..538  599 bytes F0 00 5C 47 00 3C 52 00 <590 payload bytes> F7     (data)
//   message 539      16 bytes  F0 00 5C 47 00 3C 52 01 <7 payload bytes> F7       (last data)
//
// Like a real firmware, the image carries its own SVN number: the first five payload bytes
// of the first data message (message 2, image offsets 17 to 21) hold 0x10023001 as five
// 7-bit groups, least significant group first. The simulated pedal reads its version from
// there after a complete flash.
//
// A second stand-in, for tests of a build that carries some other image than the committed
// one, comes from another seed: the same structure and SVN number, other payload bytes.
//
// usage: make_standin_image <output file> [seed]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace
{

constexpr std::uint8_t header[] = {0xf0, 0x00, 0x5c, 0x47, 0x00, 0x3c};
constexpr std::uint8_t eraseCommand = 0x51;
constexpr std::uint8_t dataCommand = 0x52;
constexpr std::uint8_t moreBlocksFollow = 0x00;
constexpr std::uint8_t lastBlock = 0x01;
constexpr std::uint8_t endOfExclusive = 0xf7;

constexpr int erasePayload = 1;
constexpr int dataMessages = 537;
constexpr int dataPayload = 590;
constexpr int lastPayload = 7;

constexpr std::uint32_t svnNumber = 0x10023001;
constexpr int svnGroups = 5;

// The committed stand-in's seed: "KV48".
constexpr std::uint32_t committedSeed = 0x4b563438;

// xorshift32: small, fixed, and the same on every platform.
class Payload
{
public:
    explicit Payload(std::uint32_t seed) : state(seed) {}

    std::uint8_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<std::uint8_t>(state & 0x7f);
    }

private:
    std::uint32_t state;
};

void appendMessage(std::vector<std::uint8_t>& image, std::vector<std::uint8_t> body)
{
    image.insert(image.end(), std::begin(header), std::end(header));
    image.insert(image.end(), body.begin(), body.end());
    image.push_back(endOfExclusive);
}

std::vector<std::uint8_t> body(std::uint8_t command, std::initializer_list<std::uint8_t> prefix,
                               int payloadBytes, Payload& payload)
{
    std::vector<std::uint8_t> bytes{command};
    bytes.insert(bytes.end(), prefix);
    for (int i = 0; i < payloadBytes; ++i)
        bytes.push_back(payload.next());
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // xorshift32 never leaves a state of 0.
    const auto seed =
        argc == 3 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 0)) : committedSeed;
    if ((argc != 2 && argc != 3) || seed == 0)
    {
        std::fprintf(stderr, "usage: %s <output file> [seed, not 0]\n", argv[0]);
        return 2;
    }

    Payload payload(seed);
    std::vector<std::uint8_t> image;

    appendMessage(image, body(eraseCommand, {}, erasePayload, payload));

    for (int i = 0; i < dataMessages; ++i)
    {
        auto data = body(dataCommand, {moreBlocksFollow}, dataPayload, payload);
        if (i == 0)
            for (int group = 0; group < svnGroups; ++group)
                data[2 + group] = static_cast<std::uint8_t>((svnNumber >> (7 * group)) & 0x7f);
        appendMessage(image, data);
    }

    appendMessage(image, body(dataCommand, {lastBlock}, lastPayload, payload));

    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out)
    {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
