// The instructor station: decodes command queries, runs the commands against the data bus and
// builds their XML replies, chooses the page a request gets, and keeps the queue of commands
// that the main thread works off in step with the simulation.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plugins/tav/cdu_link.h"
#include "plugins/tav/interaction_data.h"
#include "plugins/tav/queued_commands.h"
#include "platform/library_pin.h"

class Airport;
class ISystem;
class NavigationDatabase;
class Runway;

namespace Tav {

/// Relative to the working directory, as the stored pages' names expect.
constexpr const char* kWebRoot = "data/html";
constexpr const char* kWaitingPage = "/default.html";

class TAV : public InteractionData, public CduLink {
public:
    explicit TAV(ISystem* system);

    // Server thread.
    bool DecodeRequest(const std::string& query) override;
    std::string BuildResponse() override;
    void ResolvePath(std::string& path) override;
    /// Server thread: the side's screen through KOV's screen query, which copies under KOV's lock.
    bool ReadScreen(int side, DataPEX* out) override;
    /// Server thread: the key into KOV's key queue at once, as the on-screen unit sends it.
    bool PressKey(int side, int32_t key) override;

    /// Main thread, once per simulation step: runs the current command and takes the next.
    void Step(float dt);
    /// Any thread: appends a command to the queue.
    void Queue(std::shared_ptr<ICommand> queued);
    /// Commands waiting in the queue (the current one not counted).
    size_t QueuedCount();

    bool IsReady() const { return ready; }
    const std::string& Command() const { return command; }
    const std::string& Value() const { return value; }

    /// Monotonic time in seconds; tests replace it with a clock of their own.
    std::function<double()> clock;

private:
    using Handler = std::string (TAV::*)();
    struct CommandEntry {
        const char* name;
        Handler handler;
    };
    static const CommandEntry kCommands[];

    /// The block's pointer from its provider, or null while it has none.
    void* Block(int32_t id);
    bool Send(int32_t id, void* record);

    /// The command last decoded, with navDatabase set (or null before block 1 exists).
    std::string RunCommand();
    std::string Activate();
    // Simulator state, engines, payload, failures (sim_commands.cpp, failure_commands.cpp).
    std::string SetPushback();
    std::string SetSlew();
    std::string GetPayloadInfo();
    std::string SetPayload();
    std::string SetSimState();
    std::string GetFailures();
    std::string SetFailures();
    std::string EnginesAutoStart();
    std::string EnginesAutoShutdown();
    // Weather, clock and traffic (environment_commands.cpp).
    std::string SetWeatherPreset();
    std::string SetTime();
    std::string SetSeason();
    std::string SetWeather();
    std::string SetTraffic();
    std::string GetEnvironmentInfo();
    std::string InfoElement() const;
    // Airports and repositioning (airport_commands.cpp, reposition.cpp).
    std::string GetAptInfo();
    std::string GetRwyInfo();
    std::string GetParkingInfo();
    std::string GetRwyParkList();
    std::string SetPos();

    ISystem* system;
    std::string command;
    std::string value;
    /// Block 1 while a command runs, its lock held; null otherwise. Server thread only.
    NavigationDatabase* navDatabase = nullptr;
    /// The library of the database's code, held so that a database fetched just before the
    /// flight-management plug-in is unloaded can still be locked and found withdrawn.
    Platform::LibraryPin databasePin;
    /// The virtual table the pin was last tried for: a database whose library can not be held
    /// (one built into the program) is tried once, not on every request.
    const void* databasePinTriedFor = nullptr;
    std::atomic<bool> ready{false};
    // Server thread only.
    int readinessCount = 0;
    double readinessTime = 0.0;
    Airport* selectedAirport = nullptr;
    Runway* selectedRunway = nullptr;

    std::mutex queueLock;  // held only to append or remove one entry
    std::deque<std::shared_ptr<ICommand>> queue;
    std::shared_ptr<ICommand> current;  // main thread only
};

}  // namespace Tav
