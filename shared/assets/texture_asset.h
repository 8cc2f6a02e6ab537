// A texture as stored in a .tex asset, ready for the host to upload: tightly packed pixel rows
// (alignment 1), bottom row first as OpenGL expects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Assets {

/// OpenGL pixel format constants a texture may carry (each used as internal and external format).
constexpr uint32_t kGlAlpha = 0x1906;
constexpr uint32_t kGlRgb = 0x1907;
constexpr uint32_t kGlRgba = 0x1908;
constexpr uint32_t kGlLuminance = 0x1909;
constexpr uint32_t kGlLuminanceAlpha = 0x190A;

/// Largest width or height accepted, in pixels.
constexpr uint32_t kMaxTextureSide = 16384;

struct TextureAsset {
    std::string name;
    uint32_t width = 0;   // pixels
    uint32_t height = 0;  // pixels
    /// The two stored values the host does not use: the packer records the source picture's own
    /// width and height in pixels (before any scaling to the stored size).
    uint32_t sourceWidth = 0;
    uint32_t sourceHeight = 0;
    uint32_t pixelFormat = kGlRgba;
    std::vector<uint8_t> pixels;  // width * height * BytesPerPixel(pixelFormat)
};

/// Bytes per pixel of an accepted format; 0 for any other value.
uint32_t BytesPerPixel(uint32_t pixelFormat);

}  // namespace Assets
