// The smoothing applied to a freshly published precipitation grid: a 16 x 16 Gaussian whose
// weighted sum is added onto each interior sample, four passes.
#pragma once

#include <array>
#include <vector>

namespace Zel {

constexpr int kBlurKernelSize = 16;

/// Weights exp(-((x - 8)^2 + (y - 8)^2) / 200) for x, y from 0 to 15, normalised to sum 1,
/// at y * 16 + x.
const std::array<float, kBlurKernelSize * kBlurKernelSize>& BlurKernel();

/// One pass: out[(i + 7) * n + j + 7] = in[same] + the kernel's weighted sum of the 16 x 16 input
/// samples starting at (i, j), for i and j from 0 to n - 17; other samples are copied. in and out
/// are n * n and must not overlap.
void BlurAddPass(const float* in, float* out, int n);

/// Four passes over grid (n * n) in place; scratch is resized as needed and reused.
void SmoothGrid(std::vector<float>& grid, std::vector<float>& scratch, int n);

}  // namespace Zel
