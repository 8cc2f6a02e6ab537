// The host's answer to the window-view queries 100 to 102 (varnel/data_window_view.h): the
// windows' names and sizes, their pictures through each window's FrameTap, and clicks into them.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/window/frame_tap.h"

namespace Host {

class WindowViewService {
public:
    /// Main thread, as the windows are made, in their order.
    void Add(const std::string& name, std::shared_ptr<FrameTap> tap);
    /// Main thread, before the windows end: later queries find no window, waiting ones return.
    void Clear();
    /// True for the ids this service answers.
    static bool Answers(int32_t id);
    /// Any thread. query is the caller's record of the id's type; null asks whether the id is
    /// offered. May wait up to a frame request's waitMs. False when the query failed.
    bool Answer(int32_t id, void* query);

private:
    struct Entry {
        std::string name;
        std::shared_ptr<FrameTap> tap;
    };
    std::shared_ptr<FrameTap> TapOf(int32_t window);

    std::mutex lock;  // guards entries
    std::vector<Entry> entries;
};

}  // namespace Host
