#pragma once

#include <cstddef>
#include <cstdint>

// The firmware image, compiled into the program from the file the build was given
// (resources/). Constant data that lives as long as the process.
namespace model::embedded
{
extern const std::uint8_t image[];
extern const std::size_t imageSize;
} // namespace model::embedded
