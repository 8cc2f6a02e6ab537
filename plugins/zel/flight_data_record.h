// The raw values as the simulator last reported them: written by the receiver thread, read by the
// simulation step. Numbers are atomics and texts sit behind a lock, so a step never reads a torn
// value; it may still see a mix of two replies.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "plugins/zel/flight_variables.h"

namespace Zel {

class FlightDataRecord {
public:
    FlightDataRecord() {
        for (auto& v : values) v.store(0.0f, std::memory_order_relaxed);
    }

    float Get(int row) const { return values[row].load(std::memory_order_relaxed); }
    void Set(int row, float value) { values[row].store(value, std::memory_order_relaxed); }

    std::string Text(int row) const {
        std::lock_guard<std::mutex> lock(textLock);
        return texts[row];
    }
    void SetText(int row, std::string text) {
        std::lock_guard<std::mutex> lock(textLock);
        texts[row] = std::move(text);
    }

    /// The user aircraft's object id, -1 until the first reply; every write goes to it.
    std::atomic<int32_t> userObjectId{-1};
    /// The input throttle axes, fractions 0 to 1.
    std::atomic<float> throttleAxis1{0.0f};
    std::atomic<float> throttleAxis2{0.0f};

private:
    std::array<std::atomic<float>, kFlightVariableCount> values;
    mutable std::mutex textLock;
    std::array<std::string, kFlightVariableCount> texts;  // only the text rows are used
};

}  // namespace Zel
