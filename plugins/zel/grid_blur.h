// The smoothing applied to a freshly published precipitation grid: a 17 x 17 Gaussian centred on
// each sample, four passes. Each pass writes a fresh grid with weights normalised over the
// samples that exist, so a uniform field keeps its value (edges included) and features stay put.
#pragma once

#include <array>
#include <vector>

namespace Zel {

/// Odd, so the window has a centre sample: an even window would shift features by half a
/// sample on every pass.
constexpr int kBlurKernelSize = 17;
constexpr int kBlurKernelRadius = kBlurKernelSize / 2;

/// Weights exp(-((x - 8)^2 + (y - 8)^2) / 200) for x, y from 0 to 16, normalised to sum 1,
/// at y * 17 + x.
const std::array<float, kBlurKernelSize * kBlurKernelSize>& BlurKernel();

/// One pass: out[r * n + c] = the kernel's weighted mean of the input samples within 8 rows and
/// columns of (r, c), the weights of samples beyond the grid's edge left out of the mean. in and
/// out are n * n and must not overlap; out is written whole.
void BlurPass(const float* in, float* out, int n);

/// Four passes over grid (n * n); scratch is resized as needed and reused.
void SmoothGrid(std::vector<float>& grid, std::vector<float>& scratch, int n);

}  // namespace Zel
