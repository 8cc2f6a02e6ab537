// Background procedure loads, one per airport at a time.
#include "plugins/kov/navdata/procedure_loads.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "varnel/airport.h"

bool ProcedureLoads::FileState::operator==(const FileState& other) const {
    return exists == other.exists && sizeBytes == other.sizeBytes && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
}

ProcedureLoads::FileState ProcedureLoads::StateOf(const std::string& file) {
    FileState state;
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) return state;
    state.exists = true;
    state.sizeBytes = status.st_size;
    state.modified = status.st_mtim;
    return state;
}

void ProcedureLoads::Request(Airport* airport, const std::string& file, const LoadFunction& load) {
    if (!airport || airport->procedures.load()) return;
    std::lock_guard<std::mutex> guard(lock);
    JoinFinishedLocked();
    for (Load& running : loads) {
        if (running.airport != airport) continue;
        running.askedAgain = true;
        return;
    }
    StartLocked(airport, file, load);
}

void ProcedureLoads::StartLocked(Airport* airport, const std::string& file, const LoadFunction& load) {
    if (airport->procedures.load()) return;
    const FileState before = StateOf(file);
    auto known = failed.find(airport);
    if (known != failed.end()) {
        if (known->second == before) return;  // the same file that failed before
        failed.erase(known);
    }
    loads.emplace_back();
    Load& record = loads.back();
    record.airport = airport;
    record.file = file;
    record.load = load;
    record.thread = std::thread([this, &record, airport, before]() {
        const Report report = record.load(airport);
        if (!airport->procedures.load()) {
            std::lock_guard<std::mutex> threadGuard(lock);
            failed[airport] = before;
        }
        record.finished.store(true, std::memory_order_release);
        // Only now: a request prompted by the report must find this load over, not running, or
        // it would wait for a join that no further step may bring. A join waits for the report.
        if (report) report();
    });
}

void ProcedureLoads::JoinFinished() {
    std::lock_guard<std::mutex> guard(lock);
    JoinFinishedLocked();
}

void ProcedureLoads::JoinFinishedLocked() {
    std::vector<std::pair<Airport*, std::pair<std::string, LoadFunction>>> again;
    for (auto it = loads.begin(); it != loads.end();) {
        if (!it->finished.load(std::memory_order_acquire)) {
            ++it;
            continue;
        }
        if (it->thread.joinable()) it->thread.join();
        if (it->askedAgain) again.push_back({it->airport, {it->file, it->load}});
        it = loads.erase(it);
    }
    // A request that came while a load failed is answered once the file has changed.
    for (auto& [airport, source] : again) StartLocked(airport, source.first, source.second);
}

void ProcedureLoads::JoinAll() {
    // Joined outside the lock: a finishing load takes it to note a failure.
    std::list<Load> all;
    {
        std::lock_guard<std::mutex> guard(lock);
        all.splice(all.end(), loads);
    }
    for (Load& record : all) {
        if (record.thread.joinable()) record.thread.join();
    }
}

size_t ProcedureLoads::Running() {
    std::lock_guard<std::mutex> guard(lock);
    return loads.size();
}
