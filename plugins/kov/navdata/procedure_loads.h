// The background procedure loads of one database: at most one per airport at a time, each
// thread joined once it has finished, and no new attempt for an airport whose file was found
// missing or unreadable until that file changes.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class Airport;

class ProcedureLoads {
public:
    /// Tells what became of a load; run once its outcome is recorded, so that whoever reads it
    /// and asks again sees the failure already known.
    using Report = std::function<void()>;
    /// Reads the airport's procedures on a load thread and returns its report.
    using LoadFunction = std::function<Report(Airport*)>;

    ProcedureLoads() = default;
    ProcedureLoads(const ProcedureLoads&) = delete;
    ProcedureLoads& operator=(const ProcedureLoads&) = delete;
    ~ProcedureLoads() { JoinAll(); }

    /// Starts a load of the airport from its file unless the airport has its procedures, a load
    /// of it is under way, or its last load failed and the file is as it was then. Joins the
    /// loads that have finished. Simulation thread; costs a file status when it starts a load.
    void Request(Airport* airport, const std::string& file, const LoadFunction& load);
    /// Joins the loads that have finished; cheap when none has.
    void JoinFinished();
    /// Waits for every load.
    void JoinAll();
    /// Loads started and not yet joined.
    size_t Running();

private:
    /// What the file looked like when a load of it failed.
    struct FileState {
        bool exists = false;
        off_t sizeBytes = 0;
        struct timespec modified = {};
        bool operator==(const FileState& other) const;
    };
    struct Load {
        std::thread thread;
        Airport* airport = nullptr;
        std::string file;
        LoadFunction load;
        /// Asked for again while running: the file may have changed since it was looked at.
        bool askedAgain = false;
        std::atomic<bool> finished{false};
    };
    static FileState StateOf(const std::string& file);
    /// Starts a load unless the file is as it was when the last one failed. Lock held.
    void StartLocked(Airport* airport, const std::string& file, const LoadFunction& load);
    void JoinFinishedLocked();

    std::mutex lock;  ///< guards both containers
    std::list<Load> loads;  ///< a list: a running thread holds its record's address
    std::map<Airport*, FileState> failed;
};
