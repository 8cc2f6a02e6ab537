// Writing 8-bit RGB pictures as PNG files through libpng, fast rather than small.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Resources {

/// Writes width x height RGB pixels (rows top-down, 3 bytes a pixel, no padding) as a 24-bit
/// PNG at zlib level 1. False, with no file left behind, on any failure. Logs nothing.
bool WritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& topDownRgb);

}  // namespace Resources
