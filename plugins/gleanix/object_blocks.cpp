// Blocks grow from 64 KiB (a small scenery folder holds little) to 2 MiB, the size of a huge
// page, on whose bounds the large ones lie.
#include "plugins/gleanix/object_blocks.h"

#include <sys/mman.h>

#include <cstdlib>

namespace {

constexpr size_t kFirstBlockBytes = size_t(64) << 10;
constexpr size_t kHugePage = size_t(2) << 20;
/// The block's header, rounded so the first object keeps 16-byte alignment.
constexpr size_t kHeaderBytes = (sizeof(ObjectStorage::Block) + 15) & ~size_t(15);

size_t RoundUp16(size_t size) {
    return (size + 15) & ~size_t(15);
}

}  // namespace

void ObjectBlocks::Finish() {
    if (current) ObjectStorage::Unref(current);
    current = nullptr;
    next = end = nullptr;
}

void* ObjectBlocks::Take(size_t size) {
    size_t need = ObjectStorage::kPrefix + RoundUp16(size);
    if (!current || static_cast<size_t>(end - next) < need) NextBlock(need);
    unsigned char* place = next;
    next += need;
    *reinterpret_cast<ObjectStorage::Block**>(place) = current;
    current->live.fetch_add(1, std::memory_order_relaxed);
    return place + ObjectStorage::kPrefix;
}

void ObjectBlocks::NextBlock(size_t need) {
    Finish();
    size_t bytes = blockBytes == 0 ? kFirstBlockBytes : blockBytes < kHugePage ? blockBytes * 2 : kHugePage;
    while (bytes < kHeaderBytes + need) bytes *= 2;
    blockBytes = bytes;
    void* memory = nullptr;
    if (bytes >= kHugePage) {
        // A scenery load touches every byte it lays out: with huge pages a fresh process takes
        // one fault per block instead of 512. Where the kernel has none, an ordinary block.
        if (posix_memalign(&memory, kHugePage, bytes) != 0) memory = nullptr;
        if (memory) madvise(memory, bytes, MADV_HUGEPAGE);
    } else {
        memory = std::malloc(bytes);
    }
    if (!memory) throw std::bad_alloc();
    current = new (memory) ObjectStorage::Block();
    next = static_cast<unsigned char*>(memory) + kHeaderBytes;
    end = static_cast<unsigned char*>(memory) + bytes;
}
