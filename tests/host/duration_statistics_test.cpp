// Median and 95th percentile from the bounded histogram: exact to its bins, long tails kept.
#include <gtest/gtest.h>

#include "host/system/duration_statistics.h"

TEST(DurationStatistics, NoSamplesGiveZero) {
    DurationStatistics stats;
    EXPECT_EQ(stats.Count(), 0);
    EXPECT_EQ(stats.PercentileMs(0.5), 0.0);
    EXPECT_EQ(stats.PercentileMs(0.95), 0.0);
}

TEST(DurationStatistics, PercentilesByNearestRankToTheBin) {
    // 100 frames: 90 of 4 ms, 9 of 20 ms, one stall of 2.5 s.
    DurationStatistics stats;
    for (int i = 0; i < 90; ++i) stats.Add(0.004);
    for (int i = 0; i < 9; ++i) stats.Add(0.020);
    stats.Add(2.5);
    EXPECT_EQ(stats.Count(), 100);
    EXPECT_NEAR(stats.PercentileMs(0.5), 4.0, 0.01);
    EXPECT_NEAR(stats.PercentileMs(0.90), 4.0, 0.01);
    EXPECT_NEAR(stats.PercentileMs(0.95), 20.0, 0.01);
    EXPECT_NEAR(stats.PercentileMs(1.0), 2500.0, 1.0) << "beyond the fine bins in whole milliseconds";
}

TEST(DurationStatistics, OddSamplesAndExtremes) {
    struct Case {
        double seconds;
        double expectedMs;
        double tolerance;
    };
    const Case cases[] = {
        {-1.0, 0.005, 0.006},   // a clock step backwards counts as nothing
        {0.0, 0.005, 0.006},
        {0.00123, 1.23, 0.01},
        {0.0499, 49.9, 0.01},
        {0.0501, 50.5, 0.5},
        {3600.0, 9999.5, 1.0},  // hours land in the last bin
    };
    for (const Case& c : cases) {
        DurationStatistics stats;
        stats.Add(c.seconds);
        EXPECT_NEAR(stats.PercentileMs(0.5), c.expectedMs, c.tolerance) << c.seconds << " s";
    }
}
