// Reads a PNG file back as top-down RGB rows, for tests of screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

struct PngImage {
    bool ok = false;
    int width = 0;
    int height = 0;
    /// PNG_COLOR_TYPE_RGB or PNG_COLOR_TYPE_GRAY as stored; -2 when the file has alpha.
    int colorType = -1;
    int bitDepth = 0;
    std::vector<uint8_t> rgb;  // rows top-down
};

PngImage ReadPng(const std::string& path);

}  // namespace TestSupport
