// Median and percentiles of many durations in bounded memory: a histogram of 10 us bins up to
// 50 ms and 1 ms bins up to 10 s, so a run of days costs the same as a run of seconds.
#pragma once

#include <cstdint>
#include <vector>

class DurationStatistics {
public:
    DurationStatistics();

    /// One duration in seconds; negative ones count as zero.
    void Add(double seconds);
    int64_t Count() const { return count; }
    /// The duration in milliseconds below which a fraction p (0..1) of the samples lie, to the
    /// middle of its bin; 0 without samples.
    double PercentileMs(double p) const;

private:
    std::vector<uint32_t> bins;
    int64_t count = 0;
};
