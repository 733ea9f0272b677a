#pragma once

#include <cstddef>
#include <cstdint>

// The firmware image, compiled into the program from the file the build was given
// (resources/). Constant data that lives as long as the process.
namespace model::embedded
{
extern const std::uint8_t image[];
extern const std::size_t imageSize;
/**
    True when the image is the committed stand-in, made for tests: only its structure is
    the real firmware's. The build tells it by the image's digest.
*/
extern const bool isTestImage;
} // namespace model::embedded
