// What the recording plug-in saw of the writes YAD sends: barometric settings (19) and display
// select buttons (32). Shared by the plug-in and the tests, built by the same compiler.
#pragma once

#include <mutex>
#include <vector>

struct RecordedWrites {
    std::mutex lock;
    std::vector<float> baro;
    std::vector<int> select;

    std::vector<float> Baro() {
        std::lock_guard<std::mutex> guard(lock);
        return baro;
    }
    std::vector<int> Select() {
        std::lock_guard<std::mutex> guard(lock);
        return select;
    }
};

/// The block the recording plug-in provides its record under; nothing else in these tests
/// provides it.
constexpr int kRecordedWritesBlock = 2;
