// Block 65, the failure table the instructor arms and triggers, and the ID 31 record that changes
// one failure (both provided by ZEL).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DataFailures {
    /// The visible part of one failure. conditionType: 0 never, 1 at once, 2 after conditionValue
    /// seconds, 3/4 indicated airspeed above/below, 5/6 altitude above/below; above 6 never.
    struct Failure {
        std::string name;
        int32_t conditionType = 1;
        float conditionValue = 0.0f;
        uint8_t active = 0;
        uint8_t armed = 0;
    };
    static constexpr int kCategories = 10;
    /// A failure's address is (category, index in that category's list).
    std::vector<Failure*> categories[kCategories];
    /// Every failure in creation order.
    std::vector<Failure*> all;
};

/// ID 31.
struct DataSetFailures {
    int32_t category = 0;
    int32_t index = 0;
    int32_t conditionType = 0;
    float conditionValue = 0.0f;
    uint8_t active = 0;
    uint8_t armed = 0;
};
