// Large blocks that objects of one load are laid out in, instead of one heap allocation each.
// The owner runs the objects' destructors; the arena only hands out and frees memory.
#pragma once

#include <sys/mman.h>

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
        // On huge-page bounds and marked for huge pages: a load touches every byte it lays
        // out, and a fresh process then takes one fault per 2 MiB instead of one per 4 KiB,
        // which is most of what a start from the cache costs. Where the kernel has none,
        // this is an ordinary block.
        bytes = (bytes + kHugePage - 1) & ~(kHugePage - 1);
        blocks.emplace_back(static_cast<unsigned char*>(::operator new(bytes, std::align_val_t(kHugePage))));
        madvise(blocks.back().get(), bytes, MADV_HUGEPAGE);
        capacity = bytes;
        used = 0;
    }

    static constexpr size_t kHugePage = size_t(2) << 20;
    static constexpr size_t kBlockBytes = size_t(8) << 20;
    struct Release {
        void operator()(unsigned char* block) const { ::operator delete(block, std::align_val_t(kHugePage)); }
    };
    std::vector<std::unique_ptr<unsigned char, Release>> blocks;
    size_t used = 0;
    size_t capacity = 0;
};
