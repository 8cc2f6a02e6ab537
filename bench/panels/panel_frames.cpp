// Draws one panel a fixed number of frames at its shipped size, rasterising each (glFinish), for
// profilers and instruction counters whose numbers must not depend on the machine's load:
//   panel_frames standby|gear|trim FRAMES
//   panel_frames instrument FRAMES 0..6   (one of the standby display's instruments alone, in the
//                                          order of panels_bench's BM_StandbyInstrument)
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no, with LP_NUM_THREADS=0 so llvmpipe
// rasterises on this thread) only the counted frames are instrumented: their instructions divided
// by FRAMES are the cost of one frame, whatever else runs on the machine.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/panels/bench_flight.h"
#include "bench/panels/panel_host.h"
#include "plugins/duv/gear_indicator.h"
#include "plugins/duv/trim_indicator.h"
#include "plugins/weko/instruments.h"
#include "plugins/weko/standby_display.h"
#include "shared/draw/draw_funcs.h"
#include "tests/support/gl_test_context.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

template <typename Item>
void DrawFrames(Item& item, DisplayInfo display, int frames) {
    item.Simulate();
    // llvmpipe compiles a shader variant the first time each state is drawn: keep that out.
    for (int i = 0; i < 3; ++i) {
        PanelBench::ClearFrame();
        item.Draw(display);
        glFinish();
    }
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames; ++i) {
        item.Draw(display);
        glFinish();
    }
    CALLGRIND_STOP_INSTRUMENTATION;
}

// One instrument of the standby display, drawn as panels_bench draws it.
struct Instrument {
    PanelBench::PanelHost* host;
    PanelBench::BenchFlight* flight;
    int which;

    void Simulate() {}
    void Draw(const DisplayInfo&) {
        const std::shared_ptr<Font> font = host->GetFont(0);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 320, 320);
        glLineWidth(2.0f);
        DrawFuncs::setupViewport(0, 0, 320, 320);
        switch (which) {
            case 0: Weko::drawAttitude(font, &flight->attitude); Weko::drawAircraftSymbol(); break;
            case 1: Weko::drawHeading(font, &flight->heading, 1.0f); break;
            case 2: Weko::drawSpeedTape(font, &flight->airspeed); break;
            case 3: Weko::drawAltitudeTape(font, &flight->altitude, 1.0f); break;
            case 4: Weko::drawModeLine(font, &flight->panel, 1.0f); break;
            case 5: Weko::drawDeviationScales(1.0f); break;
            default: Weko::drawDeviationPointers(&flight->nav, 1.0f);
        }
        glLineWidth(1.0f);
        glDisable(GL_SCISSOR_TEST);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 2 ? std::atoi(argv[2]) : 0;
    if (argc < 3 || frames < 0) {
        std::fprintf(stderr, "usage: panel_frames standby|gear|trim FRAMES, or instrument FRAMES 0..6\n");
        return 2;
    }
    TestSupport::GlTestContext gl(400, 400);
    if (!gl.Ok()) return 1;
    PanelBench::PanelHost host;
    if (!host.Ok()) return 1;
    PanelBench::BenchFlight flight;
    flight.Publish(host);
    if (std::strcmp(argv[1], "standby") == 0) {
        Weko::StandbyDisplay standby(&host);
        DrawFrames(standby, {kDisplayWEKO, 0, 0, 320, 320}, frames);
    } else if (std::strcmp(argv[1], "instrument") == 0 && argc > 3) {
        Instrument instrument{&host, &flight, std::atoi(argv[3])};
        DrawFrames(instrument, {kDisplayWEKO, 0, 0, 320, 320}, frames);
    } else if (std::strcmp(argv[1], "gear") == 0) {
        Duv::GearIndicator gear(&host);
        DrawFrames(gear, {kDisplayGEAR, 0, 0, 336, 160}, frames);
    } else if (std::strcmp(argv[1], "trim") == 0) {
        Duv::TrimIndicator trim(&host);
        DrawFrames(trim, {kDisplaySTAB_TRIM, 0, 0, 128, 320}, frames);
    } else {
        std::fprintf(stderr, "panel_frames: no panel '%s'\n", argv[1]);
        return 2;
    }
    return 0;
}
