// Storage of airports, runways and parking spots. Each is deleted on its own by whoever owns
// it, yet a loader that makes a hundred thousand at once (the scenery reader) takes them from
// large blocks instead of one allocation each: a word in front of every object names the
// block it lies in (null when it stands alone), and a block goes back when its last object
// and its maker are done with it. Plain functions over malloc and free, so an object made in
// one library is deleted in another.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace ObjectStorage {

struct Block {
    /// Objects still in the block, plus one while its maker fills it.
    std::atomic<size_t> live{1};
};

/// Room in front of every object; 16 keeps the object on malloc's alignment.
constexpr size_t kPrefix = 16;

inline void* NewAlone(size_t size) {
    void* memory = std::malloc(size + kPrefix);
    if (!memory) throw std::bad_alloc();
    *static_cast<Block**>(memory) = nullptr;
    return static_cast<unsigned char*>(memory) + kPrefix;
}

inline void Unref(Block* block) {
    if (block->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~Block();
        std::free(block);
    }
}

inline void Release(void* object) {
    if (!object) return;
    unsigned char* memory = static_cast<unsigned char*>(object) - kPrefix;
    Block* block = *reinterpret_cast<Block**>(memory);
    if (block)
        Unref(block);
    else
        std::free(memory);
}

}  // namespace ObjectStorage
