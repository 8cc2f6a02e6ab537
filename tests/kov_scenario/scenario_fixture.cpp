// The host with KOV and Gleanix on a copy of the sample region, and the key and screen helpers.
#include "tests/kov_scenario/scenario_fixture.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "host/config/config_data.h"
#include "tests/support/pex_script.h"
#include "varnel/data_ids.h"
#include "varnel/data_pex_screen_request.h"

namespace scenario {

namespace {

/// Bound of every wait: only keeps a broken build from hanging.
constexpr int kWaitLimitMs = 120000;

}  // namespace

int32_t KeyCode(const std::string& name) { return TestSupport::PexKeyCode(name); }

Lines ScreenLines(const DataPEX& screen) { return TestSupport::PexScreenLines(screen); }

void Scenario::SetUp() {
    Config::ClearRegistry();
    TestSupport::MakeFolders(folder / "Plugins");
    TestSupport::MakeFolders(folder / "navdata/LEVELD_PROC");
    TestSupport::CopyFile(VARNEL_GLEANIX_PLUGIN, folder / "Plugins/Gleanix.so");
    TestSupport::CopyFile(VARNEL_KOV_PLUGIN, folder / "Plugins/KOV.so");
    const std::string sample = VARNEL_BUILD_DATA_DIR;
    for (const char* name : {"navaids.txt", "waypoints.txt", "airports.txt", "ats.txt", "LEVELD_PROC/KJFK.xml"})
        TestSupport::CopyFile(sample + "/navdata/" + name, folder / ("navdata/" + std::string(name)));
    if (!procedureEdits.empty()) {
        const std::string path = folder / "navdata/LEVELD_PROC/KJFK.xml";
        std::string text = TestSupport::ReadTextFile(path);
        for (const ProcedureEdit& edit : procedureEdits) {
            const size_t after = text.find(edit.after);
            ASSERT_NE(after, std::string::npos) << edit.after;
            const size_t at = text.find(edit.from, after);
            ASSERT_NE(at, std::string::npos) << edit.from;
            text.replace(at, std::strlen(edit.from), edit.to);
        }
        TestSupport::WriteTextFile(path, text);
    }
    const std::string text = "class Settings\n{\n  navDataPathPrimary = \"" + sample + "/scenery/\";\n  navDataPath = \"" +
                             folder / "navdata/" + "\";\n}\n";
    Config::Data data("Config.txt");
    ASSERT_EQ(data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()), Config::kLoadOk);

    system = std::make_unique<System>();
    system->LoadPlugins(folder / "Plugins");
    void* block = nullptr;
    for (int i = 0; i < kWaitLimitMs && !system->GetData(kDataNavDatabase, &block); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    database = static_cast<NavigationDatabase*>(block);
    ASSERT_NE(database, nullptr);
    system->SimulationStep(0.01f);  // the units show IDENT from the first step after start-up
}

void Scenario::TearDown() {
    if (system) system->GetPlugins().Unload();
    system.reset();
    Config::ClearRegistry();
}

void Scenario::Keys(const std::vector<std::string>& script) {
    // As the running suite delivers them: the unit takes each key in the step after it came,
    // and the route is rebuilt at the start of the next step, before the next key.
    for (const std::string& word : script) {
        for (int32_t code : TestSupport::PexKeyCodes(word)) {
            ASSERT_TRUE(system->SetData(kDataPEXKeyCaptain, &code));
            system->SimulationStep(0.01f);
        }
    }
    system->SimulationStep(0.01f);
}

DataPEX Scenario::Screen() {
    DataPEX screen;
    DataPEXScreenRequest request{0, &screen};
    EXPECT_TRUE(system->GetData(kDataPEXScreenCaptain, reinterpret_cast<void**>(&request)));
    EXPECT_EQ(request.result, 1u);
    return screen;
}

Routes Scenario::CopyRoutes() {
    Routes routes;
    DataRoutes request{0, &routes.modified, &routes.active};
    EXPECT_TRUE(system->GetData(kDataRoutes, reinterpret_cast<void**>(&request)));
    EXPECT_EQ(request.result, 1u);
    return routes;
}

void Scenario::WaitForProcedures(const char* ident) {
    Airport* airport = database->FindAirport(ident);
    ASSERT_NE(airport, nullptr) << ident;
    for (int i = 0; i < kWaitLimitMs && !airport->procedures.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(airport->procedures.load(), nullptr) << ident;
}

}  // namespace scenario
