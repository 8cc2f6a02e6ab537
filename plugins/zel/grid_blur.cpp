// The Gaussian kernel and the smoothing passes.
#include "grid_blur.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace Zel {

namespace {

constexpr int kBlurPasses = 4;

std::array<float, kBlurKernelSize * kBlurKernelSize> MakeKernel() {
    std::array<float, kBlurKernelSize * kBlurKernelSize> k{};
    double sum = 0.0;
    double raw[kBlurKernelSize * kBlurKernelSize];
    for (int y = 0; y < kBlurKernelSize; ++y) {
        for (int x = 0; x < kBlurKernelSize; ++x) {
            double v = std::exp(-((x - 8.0) * (x - 8.0) + (y - 8.0) * (y - 8.0)) / (2.0 * 10.0 * 10.0));
            raw[y * kBlurKernelSize + x] = v;
            sum += v;
        }
    }
    for (int i = 0; i < kBlurKernelSize * kBlurKernelSize; ++i) k[i] = static_cast<float>(raw[i] / sum);
    return k;
}

/// The one-dimensional factor of the kernel, normalised so that its outer product is the kernel.
const std::array<float, kBlurKernelSize>& SeparableKernel() {
    static const auto factor = [] {
        std::array<float, kBlurKernelSize> f{};
        double raw[kBlurKernelSize];
        double sum = 0.0;
        for (int x = 0; x < kBlurKernelSize; ++x) {
            raw[x] = std::exp(-(x - 8.0) * (x - 8.0) / (2.0 * 10.0 * 10.0));
            sum += raw[x];
        }
        for (int x = 0; x < kBlurKernelSize; ++x) f[x] = static_cast<float>(raw[x] / sum);
        return f;
    }();
    return factor;
}

}  // namespace

const std::array<float, kBlurKernelSize * kBlurKernelSize>& BlurKernel() {
    static const auto kernel = MakeKernel();
    return kernel;
}

void BlurAddPass(const float* in, float* out, int n) {
    std::memcpy(out, in, sizeof(float) * static_cast<size_t>(n) * static_cast<size_t>(n));
    const int last = n - 1 - kBlurKernelSize;  // the last window start, i and j alike
    if (last < 0) return;
    // The kernel is a product of two one-dimensional Gaussians, so the window sum is taken along
    // the rows first and then down the columns: sixteen times fewer multiplications.
    const auto& k = SeparableKernel();
    std::vector<float> rows(static_cast<size_t>(n) * static_cast<size_t>(last + 1));
    for (int r = 0; r < n; ++r) {
        const float* source = in + static_cast<size_t>(r) * n;
        float* target = rows.data() + static_cast<size_t>(r) * (last + 1);
        for (int j = 0; j <= last; ++j) {
            float sum = 0.0f;
            for (int x = 0; x < kBlurKernelSize; ++x) sum += k[x] * source[j + x];
            target[j] = sum;
        }
    }
    for (int i = 0; i <= last; ++i) {
        float* target = out + static_cast<size_t>(i + 7) * n + 7;
        for (int j = 0; j <= last; ++j) {
            float sum = 0.0f;
            for (int y = 0; y < kBlurKernelSize; ++y) sum += k[y] * rows[static_cast<size_t>(i + y) * (last + 1) + j];
            target[j] += sum;
        }
    }
}

void SmoothGrid(std::vector<float>& grid, std::vector<float>& scratch, int n) {
    scratch.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int pass = 0; pass < kBlurPasses; ++pass) {
        BlurAddPass(grid.data(), scratch.data(), n);
        grid.swap(scratch);
    }
}

}  // namespace Zel
