/*
 * Turns the multisample setting and the renderer string into the first sample count that the
 * window probe should try.
 */
#include "host/window/multisample_policy.h"

#include <algorithm>
#include <cctype>

namespace Host {

namespace {

// The largest count probed; the caller halves it until a format exists.
constexpr int32_t kLargestProbe = 32;

}  // namespace

bool IsSoftwareRenderer(const std::string& renderer) {
    std::string lower(renderer);
    // Lower-casing first makes the name match ignore case, so "LLVMpipe" also counts as software.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

int32_t FirstSampleCount(int32_t setting, bool softwareRenderer) {
    if (setting == kMultisampleAuto) return softwareRenderer ? 0 : kLargestProbe;
    // Explicit settings are clamped into 0..32: 64 becomes 32 and -5 becomes 0.
    return std::clamp(setting, 0, kLargestProbe);
}

}  // namespace Host
