// Request decoding, the readiness handshake with the web pages, the dispatcher and the queue.
#include "plugins/tav/tav.h"

#include <sys/stat.h>

#include <chrono>

#include "plugins/tav/query_decoder.h"
#include "shared/debug/debug.h"
#include "varnel/data_ids.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/i_system.h"
#include "varnel/navigation_database.h"
#include "varnel/navigation_database_lock.h"
#include "plugins/tav/xml_reply.h"

namespace Tav {

namespace {

constexpr const char* kModule = "WebServer";
// The number of one-second counts Activate makes before it reports "System ready.".
constexpr int kReadinessSteps = 4;

bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

double MonotonicSeconds() {
    // The steady clock, so wall-clock changes cannot stall or jump the readiness wait.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Tested in this order, as the web pages expect.
const TAV::CommandEntry TAV::kCommands[] = {
    {"activate", &TAV::Activate},
    {"setPos", &TAV::SetPos},
    {"setPushback", &TAV::SetPushback},
    {"setSlew", &TAV::SetSlew},
    {"getAptInfo", &TAV::GetAptInfo},
    {"getRwyInfo", &TAV::GetRwyInfo},
    {"getParkingInfo", &TAV::GetParkingInfo},
    {"getRwyParkList", &TAV::GetRwyParkList},
    {"setWeatherPreset", &TAV::SetWeatherPreset},
    {"setTime", &TAV::SetTime},
    {"setSeason", &TAV::SetSeason},
    {"setWeather", &TAV::SetWeather},
    {"setTraffic", &TAV::SetTraffic},
    {"getPayloadInfo", &TAV::GetPayloadInfo},
    {"setPayload", &TAV::SetPayload},
    {"setSimState", &TAV::SetSimState},
    {"getFailures", &TAV::GetFailures},
    {"setFailures", &TAV::SetFailures},
    {"enginesAutoStart", &TAV::EnginesAutoStart},
    {"enginesAutoShutdown", &TAV::EnginesAutoShutdown},
    {"getEnvirnomentInfo", &TAV::GetEnvironmentInfo},
};

TAV::TAV(ISystem* system) : clock(MonotonicSeconds), system(system) {}

void* TAV::Block(int32_t id) {
    void* out = nullptr;
    // GetData fills out only on success; a false return gives null.
    return system->GetData(id, &out) ? out : nullptr;
}

bool TAV::Send(int32_t id, void* record) {
    return system->SetData(id, record);
}

bool TAV::DecodeRequest(const std::string& query) {
    // The command and value are stored in members that BuildResponse's handlers read later, so on
    // the server thread DecodeRequest must come first.
    return DecodeQuery(query, &command, &value);
}

std::string TAV::BuildResponse() {
    // Every command runs under the database's lock, and only if block 1 is still published once
    // the lock is held: the flight-management plug-in empties the database under the same lock
    // when it is unloaded, which happens while this server still serves.
    auto* database = static_cast<NavigationDatabase*>(Block(kDataNavDatabase));
    if (database != nullptr) {
        // The object's first pointer-sized word is read as its virtual table, which identifies the
        // library holding its code. The pin is tried again only when that table changes.
        const void* table = *reinterpret_cast<void* const*>(database);
        if (table != databasePinTriedFor) {
            databasePinTriedFor = table;
            databasePin.PinLibraryOf(table);
        }
    }
    NavigationDatabaseLock locked(database);
    // Block 1 is fetched again once the lock is held. If it has been withdrawn or replaced, the
    // lock is released and the command runs as if the system were not ready.
    if (database != nullptr && Block(kDataNavDatabase) != database) {
        locked.Unlock();
        database = nullptr;
    }
    navDatabase = database;
    std::string reply = RunCommand();
    // Cleared before the lock's destructor runs at scope end, so no handler keeps the pointer
    // unlocked.
    navDatabase = nullptr;
    return reply;
}

std::string TAV::RunCommand() {
    if (navDatabase == nullptr) {
        // Without a database only activate runs, answering "Database Initialization...".
        if (command == "activate") return Activate();
        Log(kLogWarning, kModule, "System is not yet ready to perform command - %s", command.c_str());
        return std::string();
    }
    if (command.empty()) {
        Log(kLogError, kModule, "Incomplete command recieved.");
        return std::string();
    }
    // The first entry whose name equals the command exactly wins.
    for (const CommandEntry& entry : kCommands) {
        if (command == entry.name) return (this->*entry.handler)();
    }
    Log(kLogError, kModule, "Unknown command recieved (%s).", command.c_str());
    return std::string();
}

std::string TAV::Activate() {
    const char* status;
    if (navDatabase == nullptr) {
        status = "Database Initialization...";
    } else if (readinessCount < kReadinessSteps) {
        status = "Initialization...";
        double now = clock();
        // Each call made at least one second after the last count adds one. With polls every 0.5 s
        // from readinessTime, counts land at about 1, 2, 3 and 4 s, and then the reply is "System
        // ready.".
        if (now - readinessTime >= 1.0) {
            ++readinessCount;
            readinessTime = now;
        }
    } else {
        status = "System ready.";
    }
    XmlReply reply;
    reply.Open("response").Text("value", status).Close("response");
    return reply.Result();
}

void TAV::ResolvePath(std::string& path) {
    path = kWebRoot + path;
    // Once ready, every request is served its own file under the web root.
    if (ready) return;
    // Until then every request, whatever its path, gets the waiting page.
    path = std::string(kWebRoot) + kWaitingPage;
    // The page may also be stored under its name with "x" appended. If neither file exists, the
    // waiting path is kept, the error logged, and readiness does not advance.
    if (!IsFile(path) && !IsFile(path + "x")) {
        Log(kLogError, kModule, "Default TAV page not found");
        return;
    }
    // The first waiting page served starts the one-second clock Activate counts against.
    if (readinessCount == 0) readinessTime = clock();
    // ready turns true only after Activate has counted all four steps; the request that sets it
    // still gets the waiting page.
    if (readinessCount > kReadinessSteps - 1) ready = true;
}

bool TAV::ReadScreen(int side, DataPEX* out) {
    DataPEXScreenRequest request;
    request.screen = out;
    void* record = &request;
    // The screen query takes the request record in place of the block pointer.
    return system->GetData(side == 1 ? kDataPEXScreenFirstOfficer : kDataPEXScreenCaptain, reinterpret_cast<void**>(record));
}

bool TAV::PressKey(int side, int32_t key) {
    // Side 1 is the first officer; any other value means the captain.
    return Send(side == 1 ? kDataPEXKeyFirstOfficer : kDataPEXKeyCaptain, &key);
}

void TAV::Queue(std::shared_ptr<ICommand> queued) {
    std::lock_guard<std::mutex> hold(queueLock);
    // The lock is shared with Step on the main thread, so appending from the server thread is
    // serialised with taking.
    queue.push_back(std::move(queued));
}

size_t TAV::QueuedCount() {
    std::lock_guard<std::mutex> hold(queueLock);
    return queue.size();
}

void TAV::Step(float dt) {
    // The current command runs once per step. When it is done, the next one is taken in the same
    // step but first runs on the following step. A finished command stays current, and is still
    // run, until the queue offers another.
    if (current) current->Run(dt);
    if (!current || current->IsDone()) {
        std::lock_guard<std::mutex> hold(queueLock);
        if (!queue.empty()) {
            current = std::move(queue.front());
            queue.pop_front();
        }
    }
}

}  // namespace Tav
