/*
 * Answers the cockpit view's questions through the host's ISystem::GetData queries: listing
 * windows, copying a window's newest picture, and sending a click. Each call fills a request
 * record of the host's layout and passes its address as the data pointer. It then reads the host's
 * answer back out of the same record. Frame may grow the caller's pixel buffer and ask a second
 * time.
 */
#include "plugins/tav/window_source.h"

#include <cstring>

#include "varnel/data_ids.h"
#include "varnel/data_window_view.h"
#include "varnel/i_system.h"

namespace Tav {

namespace {

// The window queries take the caller's record in place of the block pointer.
template <typename Record>
bool Ask(ISystem* system, int32_t id, Record* record) {
    // The double cast turns the record's address into the void** that GetData takes. The host
    // writes its results into the record itself.
    return system->GetData(id, reinterpret_cast<void**>(static_cast<void*>(record)));
}

}  // namespace

std::vector<WindowInfo> HostWindowSource::Windows() {
    std::vector<WindowInfo> windows;
    DataWindowList list;
    // When the query fails, the answer is an empty list.
    if (!Ask(system, kDataWindowList, &list)) return windows;
    // The loop stops at list.count or kWindowViewMax, whichever comes first.
    for (int32_t i = 0; i < list.count && i < kWindowViewMax; ++i) {
        const DataWindowViewEntry& entry = list.windows[i];
        WindowInfo info;
        // strnlen bounds the name by its field, so a name that fills the field without a
        // terminator is still read safely.
        info.name.assign(entry.name, strnlen(entry.name, sizeof(entry.name)));
        info.width = entry.width;
        info.height = entry.height;
        windows.push_back(info);
    }
    return windows;
}

bool HostWindowSource::Frame(int32_t window, uint64_t after, int32_t waitMs, std::vector<uint8_t>* pixels,
                             uint64_t* sequence, int32_t* width, int32_t* height) {
    DataWindowFrame request;
    request.window = window;
    request.after = after;
    request.waitMs = waitMs;
    // Once more when the window has grown since the buffer was sized; the second ask does not wait.
    for (int attempt = 0; attempt < 2; ++attempt) {
        request.pixels = pixels->data();
        request.capacity = pixels->size();
        // Result 1 means a picture was copied. Otherwise width and height still report the
        // window's current size.
        bool copied = Ask(system, kDataWindowFrame, &request) && request.result == 1;
        if (copied) {
            *sequence = request.sequence;
            *width = request.width;
            *height = request.height;
            return true;
        }
        // The size is computed in 64 bits as four RGBA bytes per pixel, so 1024 by 768 needs
        // 3,145,728 bytes. If the buffer already holds that much, the failure is not about size
        // and the call gives up.
        const uint64_t needed = static_cast<uint64_t>(request.width) * static_cast<uint64_t>(request.height) * 4;
        if (request.width <= 0 || request.height <= 0 || needed <= pixels->size()) return false;
        pixels->resize(static_cast<size_t>(needed));
        request.waitMs = 0;
    }
    return false;
}

bool HostWindowSource::Click(int32_t window, int32_t x, int32_t y, uint32_t button) {
    DataWindowClick click;
    click.window = window;
    click.x = x;
    click.y = y;
    click.button = button;
    // True only when GetData succeeds and the host sets result to 1.
    return Ask(system, kDataWindowClick, &click) && click.result == 1;
}

}  // namespace Tav
