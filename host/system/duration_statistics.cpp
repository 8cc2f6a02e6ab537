#include "host/system/duration_statistics.h"

#include <cmath>

namespace {

constexpr double kFineBinMs = 0.01;
constexpr int kFineBins = 5000;  // up to 50 ms
constexpr double kCoarseBinMs = 1.0;
constexpr int kCoarseBins = 9950;  // up to 10 s; the last bin also takes everything longer
constexpr double kFineLimitMs = kFineBinMs * kFineBins;

int BinOf(double ms) {
    if (!(ms > 0.0)) return 0;
    if (ms < kFineLimitMs) return static_cast<int>(ms / kFineBinMs);
    double coarse = (ms - kFineLimitMs) / kCoarseBinMs;
    if (coarse >= kCoarseBins - 1) return kFineBins + kCoarseBins - 1;
    return kFineBins + static_cast<int>(coarse);
}

double MiddleOf(int bin) {
    if (bin < kFineBins) return (bin + 0.5) * kFineBinMs;
    return kFineLimitMs + (bin - kFineBins + 0.5) * kCoarseBinMs;
}

}  // namespace

DurationStatistics::DurationStatistics() : bins(kFineBins + kCoarseBins, 0) {}

void DurationStatistics::Add(double seconds) {
    ++bins[BinOf(seconds * 1000.0)];
    ++count;
}

double DurationStatistics::PercentileMs(double p) const {
    if (count == 0) return 0.0;
    if (p < 0.0) p = 0.0;
    if (p > 1.0) p = 1.0;
    // Nearest rank: the smallest sample with at least p of all samples at or below it.
    int64_t rank = static_cast<int64_t>(std::ceil(p * static_cast<double>(count)));
    if (rank < 1) rank = 1;
    int64_t seen = 0;
    for (size_t bin = 0; bin < bins.size(); ++bin) {
        seen += bins[bin];
        if (seen >= rank) return MiddleOf(static_cast<int>(bin));
    }
    return MiddleOf(static_cast<int>(bins.size()) - 1);
}
