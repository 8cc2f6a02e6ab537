// The host with KOV and Gleanix on a copy of the sample region, and the key and screen helpers.
#include "tests/kov_scenario/scenario_fixture.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "host/config/config_data.h"
#include "varnel/data_ids.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace scenario {

namespace {

void Place(std::string& row, const std::string& text, int column) {
    for (size_t i = 0; i < text.size(); ++i) {
        const int at = column + static_cast<int>(i);
        if (at >= 0 && at < kDataPEXScreenColumns) row[at] = text[i];
    }
}

std::string Trimmed(std::string row) {
    const size_t end = row.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : row.substr(0, end + 1);
}

std::string Compose(const DataPEX& screen, int row, bool labels) {
    std::string line(kDataPEXScreenColumns, ' ');
    auto part = [&](int record) -> const std::string& {
        return labels ? screen.lines[record].label : screen.lines[record].text;
    };
    const std::string& centre = part(12 + row);
    Place(line, centre, (kDataPEXScreenColumns - static_cast<int>(centre.size())) / 2);
    Place(line, part(row), 0);
    const std::string& right = part(6 + row);
    Place(line, right, kDataPEXScreenColumns - static_cast<int>(right.size()));
    return Trimmed(line);
}

/// Bound of every wait: only keeps a broken build from hanging.
constexpr int kWaitLimitMs = 120000;

}  // namespace

int32_t KeyCode(const std::string& name) {
    static const std::map<std::string, int32_t> keys = {
        {"DEL", kPEXKeyDelete},        {"CLR", kPEXKeyClear},   {"CLR HELD", kPEXKeyClearAll},
        {"INIT REF", kPEXKeyInitRef},
        {"RTE", kPEXKeyRoute},         {"DEP ARR", kPEXKeyDepArr}, {"LEGS", kPEXKeyLegs},
        {"PREV PAGE", kPEXKeyPrevPage}, {"NEXT PAGE", kPEXKeyNextPage}, {"EXEC", kPEXKeyExec},
    };
    const auto found = keys.find(name);
    if (found != keys.end()) return found->second;
    if (name.size() == 2 && name[0] >= '1' && name[0] <= '6') {
        if (name[1] == 'L') return kPEXKeyLineSelectLeft1 + (name[0] - '1');
        if (name[1] == 'R') return kPEXKeyLineSelectRight1 + (name[0] - '1');
    }
    return 0;
}

Lines ScreenLines(const DataPEX& screen) {
    Lines out;
    std::string title(kDataPEXScreenColumns, ' ');
    const std::string& text = screen.titleLine.text;
    Place(title, text, (kDataPEXScreenColumns - static_cast<int>(text.size())) / 2);
    out.push_back(Trimmed(title));
    for (int row = 0; row < kDataPEXRows; ++row) {
        out.push_back(Compose(screen, row, true));
        out.push_back(Compose(screen, row, false));
    }
    out.push_back(screen.scratchpad);
    return out;
}

void Scenario::SetUp() {
    Config::ClearRegistry();
    TestSupport::MakeFolders(folder / "Plugins");
    TestSupport::MakeFolders(folder / "navdata/LEVELD_PROC");
    TestSupport::CopyFile(VARNEL_GLEANIX_PLUGIN, folder / "Plugins/Gleanix.so");
    TestSupport::CopyFile(VARNEL_KOV_PLUGIN, folder / "Plugins/KOV.so");
    const std::string sample = VARNEL_BUILD_DATA_DIR;
    for (const char* name : {"navaids.txt", "waypoints.txt", "airports.txt", "ats.txt", "LEVELD_PROC/KJFK.xml"})
        TestSupport::CopyFile(sample + "/navdata/" + name, folder / ("navdata/" + std::string(name)));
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
    for (const std::string& word : script) {
        std::vector<int32_t> codes;
        if (const int32_t code = KeyCode(word)) {
            codes.push_back(code);
        } else {
            for (char c : word) {
                int32_t code = c;
                if (c == '.') code = kPEXKeyDot;
                if (c == '/') code = kPEXKeySlash;
                codes.push_back(code);
            }
        }
        for (int32_t code : codes) ASSERT_TRUE(system->SetData(kDataPEXKeyCaptain, &code));
    }
    void* block = nullptr;
    ASSERT_TRUE(system->GetData(kDataPEXUnitCaptain, &block));
    auto* unit = static_cast<PEXUnit*>(block);
    for (int i = 0; i < 1000; ++i) {
        system->SimulationStep(0.01f);
        std::lock_guard<std::mutex> lock(unit->keyLock);
        if (unit->keyQueue.empty()) break;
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
