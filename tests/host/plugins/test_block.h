// The block the test plug-in answers every provided ID with; shared by the plug-in and the tests.
#pragma once

#include <atomic>
#include <cstdint>

/// Writes land in lastWrite, draws are counted per display type, and the mouse position seen
/// while drawing is kept.
struct TestBlock {
    explicit TestBlock(int32_t variantNumber) : variant(variantNumber) {}

    int32_t variant = 0;
    int32_t lastWrite = 0;
    int32_t writes = 0;
    std::atomic<int32_t> draws[16] = {};
    std::atomic<int32_t> mouseX{-1};
    std::atomic<int32_t> mouseY{-1};
};
