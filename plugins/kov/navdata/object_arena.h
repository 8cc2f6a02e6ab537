// Large blocks that objects of one load are laid out in, instead of one heap allocation each.
// The owner runs the objects' destructors; the arena only hands out and frees memory.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class ObjectArena {
public:
    ObjectArena() = default;
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;
    ObjectArena(ObjectArena&&) = default;
    ObjectArena& operator=(ObjectArena&&) = default;

    /// A default-constructed T in the arena.
    template <typename T>
    T* New() {
        return new (Allocate(sizeof(T), alignof(T))) T();
    }

    /// Room for about this many bytes in the first block, so one block holds a whole load.
    void Reserve(size_t bytes) {
        if (blocks.empty() && bytes > 0) AddBlock(bytes);
    }

private:
    void* Allocate(size_t size, size_t align) {
        size_t at = (used + align - 1) & ~(align - 1);
        if (blocks.empty() || at + size > capacity) {
            AddBlock(size + align > kBlockBytes ? size + align : kBlockBytes);
            at = 0;
        }
        used = at + size;
        return blocks.back().get() + at;
    }
    void AddBlock(size_t bytes) {
        // alignas of max_align_t holds for new[] of unsigned char.
        blocks.emplace_back(new unsigned char[bytes]);
        capacity = bytes;
        used = 0;
    }

    static constexpr size_t kBlockBytes = size_t(4) << 20;
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    size_t used = 0;
    size_t capacity = 0;
};
