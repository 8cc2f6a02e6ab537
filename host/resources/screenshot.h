// Screenshots of a window: the back buffer of the current OpenGL context read after a frame is
// drawn (before the swap) and written as a PNG, and the path the Print Screen hot key uses.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace Resources {

/// RGBA bytes of a back-buffer rectangle as OpenGL gives them (rows bottom-up) into a buffer of
/// width * height * 4 bytes. Resolves a multisampled buffer and restores the pack and framebuffer
/// state like the call below. False when OpenGL reports an error.
bool ReadBackBufferRgba(int x, int y, int width, int height, uint8_t* bottomUp);

/// RGB bytes of a back-buffer rectangle (x, y from the bottom left, in pixels), rows top-down.
/// A multisampled buffer is resolved through a blit first. Restores the pixel-pack and
/// framebuffer state it changes. False when OpenGL reports an error.
bool ReadBackBufferRgb(int x, int y, int width, int height, std::vector<uint8_t>* topDownRgb);

/// Writes the back-buffer rectangle as a PNG at `path`, creating its folder first. Logs
/// "Created screenshot '%s' in %dms." or "Failed to create screenshot '%s'." (module "Screenshot").
/// Runs on the render thread whose context holds the picture.
bool WriteScreenshot(const std::string& path, int x, int y, int width, int height);

/// "<userFolder>/Screens/<program>-<version>-YYYYMMDD-hhmmss.png" for a local time.
std::string FormatScreenshotPath(const std::string& userFolder, const std::string& programName,
                                 const std::string& version, const std::tm& localTime);

/// The path for a screenshot taken now: the user folder, this executable's file name without
/// folder and extension, the product version and the local time. Empty when there is no user
/// folder (no home).
std::string ScreenshotPathNow();

/// Creates the folder that will hold `path` and any missing folder above it. True when it exists.
bool CreateFolderFor(const std::string& path);

}  // namespace Resources
