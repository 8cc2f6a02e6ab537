/*
 * Answers the window-view data queries from a list of named FrameTaps, one per window, kept in the
 * order the windows were added. A list query copies names and sizes under the lock. A frame or
 * click query looks up its window's tap by index under the lock, then lets the tap copy the
 * picture or queue the click without holding the lock.
 */
#include "host/window/window_view_service.h"

#include <cstring>

#include "platform/program_clock.h"
#include "varnel/data_ids.h"
#include "varnel/data_window_view.h"

namespace Host {

void WindowViewService::Add(const std::string& name, std::shared_ptr<FrameTap> tap) {
    std::lock_guard<std::mutex> guard(lock);
    entries.push_back({name, std::move(tap)});
}

void WindowViewService::Clear() {
    // The entries are swapped out under the lock and closed after it is released, so closing never
    // waits on the lock.
    std::vector<Entry> ended;
    {
        std::lock_guard<std::mutex> guard(lock);
        ended.swap(entries);
    }
    for (const Entry& entry : ended) entry.tap->Close();
}

bool WindowViewService::Answers(int32_t id) {
    return id == kDataWindowList || id == kDataWindowFrame || id == kDataWindowClick;
}

std::shared_ptr<FrameTap> WindowViewService::TapOf(int32_t window) {
    std::lock_guard<std::mutex> guard(lock);
    if (window < 0 || static_cast<size_t>(window) >= entries.size()) return nullptr;
    return entries[static_cast<size_t>(window)].tap;
}

bool WindowViewService::Answer(int32_t id, void* query) {
    if (!Answers(id)) return false;
    // A null query only asks whether the id is offered.
    if (query == nullptr) return true;
    if (id == kDataWindowList) {
        auto* list = static_cast<DataWindowList*>(query);
        std::lock_guard<std::mutex> guard(lock);
        list->count = 0;
        for (const Entry& entry : entries) {
            // At most kWindowViewMax windows are listed. Names are zero-filled and copied with
            // room for a terminator, so a longer name is cut off but always terminated.
            if (list->count >= kWindowViewMax) break;
            DataWindowViewEntry& out = list->windows[list->count++];
            std::memset(out.name, 0, sizeof(out.name));
            std::strncpy(out.name, entry.name.c_str(), sizeof(out.name) - 1);
            out.width = entry.tap->Width();
            out.height = entry.tap->Height();
        }
        return true;
    }
    if (id == kDataWindowFrame) {
        auto* request = static_cast<DataWindowFrame*>(query);
        request->result = 0;
        // The lock is not held while waiting: the window list stays free for other callers.
        std::shared_ptr<FrameTap> tap = TapOf(request->window);
        return tap && tap->Copy(request, Platform::Now());
    }
    // Only the click id remains at this point; result becomes 1 only once the tap accepted the
    // click.
    auto* click = static_cast<DataWindowClick*>(query);
    click->result = 0;
    std::shared_ptr<FrameTap> tap = TapOf(click->window);
    if (!tap || !tap->QueueClick({click->x, click->y, click->button})) return false;
    click->result = 1;
    return true;
}

}  // namespace Host
