// How many samples the first window asks for: software rasterisers pay for every sample on the
// CPU (a 4x 1920x1080 frame costs about nine times a plain one under llvmpipe), so they get none
// unless the "multisample" setting asks; hardware gets the largest count it offers.
#pragma once

#include <cstdint>
#include <string>

namespace Host {

/// The "multisample" setting: "auto", or a sample count (0: none).
constexpr int32_t kMultisampleAuto = -1;

/// Mesa's software rasterisers (llvmpipe, softpipe, swrast), by their GL_RENDERER string.
bool IsSoftwareRenderer(const std::string& renderer);

/// The sample count to try first (the probe halves it until a format exists); 0 for none.
int32_t FirstSampleCount(int32_t setting, bool softwareRenderer);

}  // namespace Host
