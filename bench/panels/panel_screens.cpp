// Pictures of the on-screen panels for checking them by eye: panel_screens OUT_FOLDER writes
// standby.png (the standby display in flight on an ILS approach, level on the ground, and with
// its blocks missing), gear.png (the gear lights' cases) and trim.png (the trim indicator at
// full nose down, zero and full nose up), each panel at its shipped size.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "bench/panels/panel_host.h"
#include "host/resources/screenshot.h"
#include "plugins/duv/gear_indicator.h"
#include "plugins/duv/trim_indicator.h"
#include "plugins/weko/standby_display.h"
#include "tests/support/gl_test_context.h"
#include "varnel/data_ids.h"

namespace {

constexpr int kGap = 10;

struct Flight {
    DataAttitude attitude;
    DataAirspeed airspeed;
    DataAltitude altitude;
    DataHeading heading;
    DataStandbyPanel panel;
    DataNavReceiver nav;
    DataLandingGear gear;
    DataRadioAltitude radio;
    DataEngines engines;
    DataFlightControls controls;

    void Publish(PanelBench::PanelHost& host, bool withPanel) {
        host.blocks = {{kDataAttitude, &attitude}, {kDataAirspeed, &airspeed},     {kDataAltitude, &altitude},
                       {kDataHeading, &heading},   {kDataNavReceiver, &nav},       {kDataLandingGear, &gear},
                       {kDataRadioAltitude, &radio}, {kDataEngines, &engines}, {kDataFlightControls, &controls}};
        if (withPanel) host.blocks[kDataStandbyUnprovided] = &panel;
    }
};

Flight Approach() {
    Flight f;
    f.attitude = {1, -8.0f, -3.5f};  // 8 degrees right wing down, 3.5 nose up
    f.airspeed.valid = 1;
    f.airspeed.indicatedAirspeed = 147.6f;
    f.altitude.valid = 1;
    f.altitude.indicatedAltitude = 1987.0f;
    f.heading = {1, 43.0f, 30.0f};
    f.panel = {kStandbyModeApproach, 1013.0f, 0, 0, 1};
    f.nav.valid = 1;
    f.nav.hasNav = 1;
    f.nav.cdi = -0.35f;
    f.nav.gsi = 0.4f;
    f.gear.valid = 1;
    f.radio = {1, 1500.0f};
    f.engines.valid = 1;
    f.engines.engine[0].throttleLever = f.engines.engine[1].throttleLever = 0.45f;
    f.controls.valid = 1;
    return f;
}

bool Save(const std::string& path, int width, int height) {
    glFinish();
    if (!Resources::WriteScreenshot(path, 0, 0, width, height)) {
        std::fprintf(stderr, "panel_screens: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: panel_screens OUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    TestSupport::GlTestContext gl(1400, 700);
    if (!gl.Ok()) return 1;
    PanelBench::PanelHost host;
    if (!host.Ok()) return 1;
    bool ok = true;

    // Standby display: approach, cruise with the mode line in inches and STD, failures.
    {
        PanelBench::ClearFrame();
        const int size = 320;
        Flight flights[4] = {Approach(), Approach(), Approach(), Approach()};
        flights[1].attitude = {1, 25.0f, 2.0f};
        flights[1].airspeed.indicatedAirspeed = 299.4f;
        flights[1].altitude.indicatedAltitude = 35012.0f;
        flights[1].heading.headingMagnetic = 357.0f;
        flights[1].panel = {kStandbyModeBackCourse, 1013.0f, 1, 0, 0};
        flights[1].nav.hasNav = 0;
        flights[2].panel = {0, 1009.0f, 0, 1, 0};
        flights[2].attitude = {1, 0.0f, 0.0f};
        flights[2].airspeed.indicatedAirspeed = 99.7f;
        flights[2].altitude.indicatedAltitude = 12.0f;
        flights[2].heading.headingMagnetic = 0.0f;
        flights[3].attitude.valid = 0;
        flights[3].airspeed.valid = 0;
        flights[3].altitude.valid = 0;
        flights[3].heading.valid = 0;
        flights[3].nav.valid = 0;
        for (int i = 0; i < 4; ++i) {
            Weko::StandbyDisplay standby(&host);
            flights[i].Publish(host, i != 3);
            standby.Simulate();
            standby.Draw({kDisplayWEKO, kGap + i * (size + kGap), kGap, size, size});
        }
        ok = Save(folder + "/standby.png", 4 * (size + kGap) + kGap, size + 2 * kGap) && ok;
    }
    // Gear lights: approach with gear down, gear up at idle below 800 ft, nose in transit, no data.
    {
        PanelBench::ClearFrame();
        const int w = 336, h = 160;
        for (int i = 0; i < 4; ++i) {
            Flight f = Approach();
            GearRecord* legs[3] = {&f.gear.left, &f.gear.centre, &f.gear.right};
            for (GearRecord* leg : legs) leg->state = i == 0 ? kGearDown : kGearUp;
            if (i == 1) {
                f.radio.radioAltitude = 500.0f;
                f.engines.engine[0].throttleLever = 0.05f;
            }
            if (i == 2) f.gear.centre.state = kGearInTransit;
            if (i == 3) f.gear.valid = 0;
            f.Publish(host, true);
            Duv::GearIndicator gear(&host);
            gear.Simulate();
            gear.Draw({kDisplayGEAR, kGap + (i % 2) * (w + kGap), kGap + (1 - i / 2) * (h + kGap), w, h});
        }
        ok = Save(folder + "/gear.png", 2 * (w + kGap) + kGap, 2 * (h + kGap) + kGap) && ok;
    }
    // Trim indicator at full nose down, zero, full nose up, a takeoff setting, and without data.
    {
        PanelBench::ClearFrame();
        const int w = 128, h = 320;
        const float trims[5] = {-1.0f, 0.0f, 1.0f, 0.2f, 0.0f};
        Duv::TrimIndicator trim(&host);
        for (int i = 0; i < 5; ++i) {
            Flight f = Approach();
            f.controls.elevatorTrim = trims[i];
            f.controls.valid = i == 4 ? 0 : 1;
            f.Publish(host, true);
            trim.Simulate();
            trim.Draw({kDisplaySTAB_TRIM, kGap + i * (w + kGap), kGap, w, h});
        }
        ok = Save(folder + "/trim.png", 5 * (w + kGap) + kGap, h + 2 * kGap) && ok;
    }
    return ok ? 0 : 1;
}
