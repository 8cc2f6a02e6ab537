// A flight deck of two plug-ins for planning scenarios: the host with KOV and Gleanix on the
// sample region, keys typed in the pilot's words ("RTE", "1L", "KJFK"), the captain's screen as
// 24-column rows and the two routes of query 7.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/system/system.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "varnel/data_pex.h"
#include "varnel/data_routes.h"
#include "varnel/navigation_database.h"

namespace scenario {

using Lines = std::vector<std::string>;

/// Key code of a key name ("RTE", "DEP ARR", "EXEC", "NEXT PAGE", "1L".."6R", "DEL", "CLR"),
/// or 0 when the word is none.
int32_t KeyCode(const std::string& name);

/// The screen as text: title, then label and data line of rows 1-6, then the scratchpad, each
/// laid out in 24 columns (left, right and centred records) with trailing blanks removed.
Lines ScreenLines(const DataPEX& screen);

/// Both routes of query 7, copied.
struct Routes {
    RouteImage modified;
    RouteImage active;
};

/// A change to the sample's procedure file: the first text `from` after `after` becomes `to`.
struct ProcedureEdit {
    const char* after;
    const char* from;
    const char* to;
};

class Scenario : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Types the script on the captain's unit one key per simulation step, as a pilot does,
    /// then runs one more step so the screen shows the rebuilt route.
    void Keys(const std::vector<std::string>& script);
    /// The captain's screen.
    DataPEX Screen();
    Lines ScreenText() { return ScreenLines(Screen()); }
    Routes CopyRoutes();
    /// Waits (bounded) until the background load has attached the airport's procedures.
    void WaitForProcedures(const char* ident);

    /// Applied to the copy of the sample's KJFK procedures before the plug-ins load.
    std::vector<ProcedureEdit> procedureEdits;
    /// Every log line of the run; it is the sink before the plug-ins take it at load.
    TestSupport::LogCapture log;
    TestSupport::TempFolder folder;
    std::unique_ptr<System> system;
    NavigationDatabase* database = nullptr;
};

}  // namespace scenario
