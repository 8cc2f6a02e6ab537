// The Gaussian kernel and the smoothing passes.
#include "plugins/zel/grid_blur.h"

#include <algorithm>
#include <cmath>

namespace Zel {

namespace {

constexpr int kBlurPasses = 4;
constexpr double kTwoSigmaSquared = 2.0 * 10.0 * 10.0;

/// The one-dimensional factor of the kernel, normalised so that its outer product is the kernel.
const std::array<double, kBlurKernelSize>& SeparableKernel() {
    static const auto factor = [] {
        std::array<double, kBlurKernelSize> f{};
        double sum = 0.0;
        for (int x = 0; x < kBlurKernelSize; ++x) {
            double d = x - kBlurKernelRadius;
            f[x] = std::exp(-d * d / kTwoSigmaSquared);
            sum += f[x];
        }
        for (double& w : f) w /= sum;
        return f;
    }();
    return factor;
}

/// One direction of a pass: `count` lines of n samples, `stride` apart within a line and `step`
/// apart between lines. Each output is the weighted mean of the samples of its line in reach.
void BlurLines(const float* in, float* out, int n, size_t stride, size_t step) {
    const auto& k = SeparableKernel();
    for (int line = 0; line < n; ++line) {
        const float* source = in + static_cast<size_t>(line) * step;
        float* target = out + static_cast<size_t>(line) * step;
        for (int i = 0; i < n; ++i) {
            int from = std::max(0, i - kBlurKernelRadius);
            int to = std::min(n - 1, i + kBlurKernelRadius);
            double sum = 0.0, weight = 0.0;
            for (int j = from; j <= to; ++j) {
                double w = k[static_cast<size_t>(j - i + kBlurKernelRadius)];
                sum += w * source[static_cast<size_t>(j) * stride];
                weight += w;
            }
            target[static_cast<size_t>(i) * stride] = static_cast<float>(sum / weight);
        }
    }
}

}  // namespace

const std::array<float, kBlurKernelSize * kBlurKernelSize>& BlurKernel() {
    static const auto kernel = [] {
        std::array<float, kBlurKernelSize * kBlurKernelSize> k{};
        const auto& f = SeparableKernel();
        for (int y = 0; y < kBlurKernelSize; ++y)
            for (int x = 0; x < kBlurKernelSize; ++x) k[y * kBlurKernelSize + x] = static_cast<float>(f[y] * f[x]);
        return k;
    }();
    return kernel;
}

void BlurPass(const float* in, float* out, int n) {
    if (n <= 0) return;
    // The kernel is a product of two one-dimensional Gaussians and the part of the window inside
    // the grid is a rectangle, so the normalised mean is taken along the rows, then down the
    // columns: seventeen times fewer multiplications, same result.
    std::vector<float> rows(static_cast<size_t>(n) * static_cast<size_t>(n));
    BlurLines(in, rows.data(), n, 1, static_cast<size_t>(n));
    BlurLines(rows.data(), out, n, static_cast<size_t>(n), 1);
}

void SmoothGrid(std::vector<float>& grid, std::vector<float>& scratch, int n) {
    scratch.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int pass = 0; pass < kBlurPasses; ++pass) {
        BlurPass(grid.data(), scratch.data(), n);
        grid.swap(scratch);
    }
}

}  // namespace Zel
