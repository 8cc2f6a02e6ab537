// A TAV object on a recording bus with a small database (LPPT, LPMA, two KXXX airports), and a
// clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "plugins/tav/tav.h"
#include "tests/tav/tav_test_support.h"
#include "tests/support/log_capture.h"
#include "varnel/data_ids.h"

namespace TavTest {

class CommandTest : public ::testing::Test {
protected:
    CommandTest() {
        tav.clock = [this] { return now; };
        lppt = database.AddAirport("LPPT", "Lisboa", 38.7813, -9.1359);
        runway03 = database.AddRunway(lppt, "03", 38.7638, -9.1454, 21.0f);
        database.AddRunway(lppt, "21", 38.7995, -9.1258, 201.0f);
        gate = database.AddParking(lppt, "G12", "Gate 12", 38.7700, -9.1300, 135.0f);
        bus.Provide(kDataNavDatabase, &database);
    }

    /// Decodes and answers one query as the server would; the reply body.
    std::string Ask(const std::string& query) {
        if (!tav.DecodeRequest(query)) return "<undecodable>";
        return tav.BuildResponse();
    }

    TestSupport::LogCapture log;
    FakeBus bus;
    FakeDatabase database;
    Tav::TAV tav{&bus};
    double now = 100.0;
    Airport* lppt = nullptr;
    Runway* runway03 = nullptr;
    Parking* gate = nullptr;
};

}  // namespace TavTest
