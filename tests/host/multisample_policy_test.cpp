// Which sample count the first window starts its probe from, by renderer and setting.
#include <gtest/gtest.h>

#include "host/window/multisample_policy.h"

using Host::FirstSampleCount;
using Host::IsSoftwareRenderer;
using Host::kMultisampleAuto;

TEST(MultisamplePolicy, SoftwareRenderersAreKnownByName) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // Names match regardless of case ("LLVMPIPE"). "LLVM" inside a hardware driver's string is not
    // enough, and an empty name counts as hardware.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"Gallium 0.4 on softpipe", true},
        {"Software Rasterizer (swrast)", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(MultisamplePolicy, AutoProbesOnlyOnHardwareAndACountIsAskedForAnywhere) {
    struct Case {
        int32_t setting;
        bool software;
        int32_t first;
    };
    // Auto starts at 32 on hardware and at 0 on a software renderer. An explicit count is used
    // even on software, above 32 it is capped at 32, and 0 stays 0.
    const Case cases[] = {
        {kMultisampleAuto, false, 32}, {kMultisampleAuto, true, 0}, {0, false, 0}, {0, true, 0},
        {4, true, 4},                  {8, false, 8},               {64, false, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstSampleCount(c.setting, c.software), c.first)
            << "setting " << c.setting << ", software " << c.software;
}
