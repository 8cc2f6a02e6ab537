// Lays out the airports, runways and parking spots of a scenery load in storage blocks: one
// allocation (and, past the first blocks, one page fault per 2 MiB) for thousands of objects
// instead of one each, while every object stays deletable on its own.
#pragma once

#include <cstddef>
#include <new>

#include "varnel/object_storage.h"

class ObjectBlocks {
public:
    ObjectBlocks() = default;
    ~ObjectBlocks() { Finish(); }
    ObjectBlocks(const ObjectBlocks&) = delete;
    ObjectBlocks& operator=(const ObjectBlocks&) = delete;

    /// A default-constructed T (one of the classes with storage-block allocation functions).
    template <typename T>
    T* New() {
        static_assert(alignof(T) <= ObjectStorage::kPrefix, "blocks keep 16-byte alignment");
        return new (Take(sizeof(T))) T();
    }

    /// Lets go of the block being filled: it goes back with its last object.
    void Finish();

private:
    void* Take(size_t size);
    void NextBlock(size_t need);

    ObjectStorage::Block* current = nullptr;
    unsigned char* next = nullptr;  ///< the next free byte of the current block
    unsigned char* end = nullptr;
    size_t blockBytes = 0;  ///< size of the last block made
};
