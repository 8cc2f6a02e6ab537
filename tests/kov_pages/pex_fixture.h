// Test fixture for the control display unit: a fake core, key scripts in the pilot's words
// ("INIT REF", "1L", "KJFK") and the screen as 24-column text rows.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

#include "plugins/kov/pages/i_core.h"
#include "varnel/data_flight_management.h"
#include "varnel/data_pex.h"
#include "varnel/navigation_database.h"
#include "varnel/pex_unit.h"

namespace pex_test {

/// A database that only carries the header texts the pages show.
class FakeDatabase : public NavigationDatabase {
public:
    FakeDatabase(const std::string& id, const std::string& dates) {
        databaseId = id;
        dateRange = dates;
    }
    Airport* FindAirport(const char*) override { return nullptr; }
    Runway* FindRunway(Airport*, const char*) override { return nullptr; }
    Parking* FindParking(Airport*, const char*) override { return nullptr; }
    std::vector<NavObject*>& GetObjects() override { return objects_; }
    std::vector<Airway*>& GetAirways() override { return airways_; }
    void Lock() override {}
    void Unlock() override {}
    void AddObject(NavObject*) override {}

private:
    std::vector<NavObject*> objects_;
    std::vector<Airway*> airways_;
};

class FakeCore : public PEX::ICore {
public:
    std::atomic<bool> initialised{true};
    int32_t panelMode = -1;  ///< -1: no display panel block
    bool hasMapFix = false;
    double mapFixLatitude = 0.0;
    double mapFixLongitude = 0.0;
    int32_t lastMapStep = -1;
    bool awaitsExec = false;
    int executeCount = 0;
    NavigationDatabase* database = nullptr;
    const char* suppDate = nullptr;

    bool IsInitialised() const override { return initialised; }
    const DataYAD* FetchDisplayPanel(int32_t) override;
    int32_t DisplayPanelMode(const DataYAD&) override { return panelMode; }
    bool MapCentreFix(int32_t step, double* latitudeDeg, double* longitudeDeg) override;
    bool RouteAwaitsExec() override { return awaitsExec; }
    void ExecuteRoute() override {
        ++executeCount;
        awaitsExec = false;
    }
    DataFlightManagement flightManagement;
    int32_t climbThrust = 0;
    bool inTheAir = false;

    NavigationDatabase* GetNavDatabase() override { return database; }
    DataFlightManagement* FlightManagement() override { return &flightManagement; }
    int32_t* ClimbThrust() override { return &climbThrust; }
    bool InTheAir() override { return inTheAir; }
    const char* SupplementalDate() override { return suppDate; }
    std::string PerformanceModel() override { return "VR-2"; }
    /// Routes for the flight plan pages; null: none.
    Route* modifiedRoute = nullptr;
    Route* activeRoute = nullptr;
    NavigationDatabaseImpl* databaseImpl = nullptr;
    Route* ModifiedRoute() override { return modifiedRoute; }
    Route* ActiveRoute() override { return activeRoute; }
    NavigationDatabaseImpl* NavDatabaseImpl() override { return databaseImpl; }
    int32_t PerformanceEngineRating() override { return 27; }
};

/// True when the log holds "level: text", e.g. "error: Unknown PEX data format".
bool HasLog(const TestSupport::LogCapture& log, const std::string& levelAndText);

/// Key code of a key name ("INIT REF", "1L", "CLR", "+/-", ...), or 0 when it is none.
int32_t KeyCode(const std::string& name);
/// Queues each word: a key name as its key, anything else typed character by character.
void Queue(PEXUnit& unit, const std::vector<std::string>& script);
/// Types a script one key per step, as the running suite delivers keys.
void Press(PEXUnit& unit, const std::vector<std::string>& script);

/// The screen as text: title, then label and data line of rows 1-6, then the scratchpad, each
/// laid out in 24 columns (left, right and centred records) with trailing blanks removed.
std::vector<std::string> ScreenLines(const DataPEX& screen);
/// The unit's current screen as text (CopyScreen).
std::vector<std::string> ScreenOf(PEXUnit& unit);

/// A unit of side 0 on a fake core that has finished starting up.
class PexUnitTest : public ::testing::Test {
protected:
    FakeCore core;
    PEXUnit unit{0, &core};

    DataPEX Copy() {
        DataPEX screen;
        unit.CopyScreen(&screen);
        return screen;
    }
    std::string Scratchpad() { return Copy().scratchpad; }
};

}  // namespace pex_test
