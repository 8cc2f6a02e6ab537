// Frame cost of one control display unit on the machine's OpenGL (Mesa llvmpipe under a private
// Xvfb) at the size the shipped Config.txt gives it (296 x 454) and at twice that: the bezel
// texture from the build's data/, the 69 keys polled with the mouse over one, both lamps lit and
// a full screen, unchanged (its kept picture put back) or changing every frame, (title, six rows of label and data in the five records, box prompts, coloured
// and small characters, the scratchpad) in the host's own fonts. Wall time to glFinish, and
// process CPU time (llvmpipe's threads included).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/resources/font_set.h"
#include "host/resources/texture_store.h"
#include "plugins/pex/keypad_layout.h"
#include "plugins/pex/pex_screen.h"
#include "shared/draw/display_setup.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/null_system.h"
#include "varnel/data_ids.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/display_info.h"

namespace {

class ParkedMouse : public IInput {
public:
    void GetMousePosition(int32_t* mx, int32_t* my) override {
        *mx = x;
        *my = y;
    }
    bool IsKeyDown(uint32_t) override { return false; }
    bool WasKeyPressed(uint32_t) override { return false; }
    int32_t x = 0;
    int32_t y = 0;
};

void FillLine(DataPEXLine& line, const std::string& label, const std::string& text, int32_t colour, bool small) {
    line.label = label;
    line.text = text;
    for (int i = 0; i < kDataPEXColumns; ++i) {
        line.textColour[i] = colour;
        line.smallFont[i] = small && i > 2 ? 1 : 0;
    }
}

// A busy LEGS-like page.
DataPEX FullScreen() {
    DataPEX screen;
    FillLine(screen.titleLine, "", "ACT RTE 1 LEGS", 0, false);
    screen.pageNumber = 2;
    screen.pageCount = 3;
    const char* fixes[6] = {"CRI", "DPK", "CCC", "HTO", "@@@@@", "LGA"};
    for (int r = 0; r < 6; ++r) {
        FillLine(screen.lines[r], " 123\xb0   12NM", fixes[r], r == 0 ? 2 : 0, false);
        FillLine(screen.lines[6 + r], "", "250/12000 ", 4, true);
        FillLine(screen.lines[12 + r], r == 5 ? "-----------------" : "", r == 5 ? "" : "", 0, false);
    }
    FillLine(screen.lines[23], "", "<RTE 2 LEGS", 0, false);
    FillLine(screen.lines[29], "", "RTE DATA>", 0, false);
    screen.scratchpad = "KJFK/KLGA 12345";
    screen.execLight = 1;
    screen.messageLight = 1;
    return screen;
}

class BenchSystem : public TestSupport::NullSystem {
public:
    std::shared_ptr<Font> GetFont(int32_t index) override { return fonts.Get(index); }
    int32_t LoadTexture(const std::string& name) override { return textures.LoadTexture(name); }
    void BindTexture(uint32_t texture) override { Resources::BindTexture(texture); }
    bool GetData(int32_t id, void** out) override {
        if (id != kDataPEXScreenCaptain || !out) return false;
        auto* request = reinterpret_cast<DataPEXScreenRequest*>(out);
        *request->screen = screen;
        request->result = 1;
        return true;
    }
    bool SetData(int32_t, void*) override { return true; }
    IInput* GetInput() override { return &mouse; }
    Resources::FontSet fonts;
    Resources::TextureStore textures;
    ParkedMouse mouse;
    DataPEX screen = FullScreen();
};

BenchSystem* host = nullptr;

// The window is cleared once per frame by the host, not by the unit: not counted here.
void BM_UnitDraw(benchmark::State& state) {
    host->screen = state.range(1) != 0 ? FullScreen() : DataPEX();
    Pex::PEXScreen unit(host, 0);
    unit.Step();
    const int height = static_cast<int>(state.range(0));
    const DisplayInfo info{kDisplayCPEX, 10, 10, static_cast<int>(height * Pex::kPanelAspect + 0.5f), height};
    // Over the letter A: its highlight is drawn every frame.
    float ux = 0, uy = 0;
    Pex::KeyCentre(Pex::Keypad()[0], &ux, &uy);
    host->mouse.x = info.x + static_cast<int32_t>(ux * info.height);
    host->mouse.y = info.y + info.height - static_cast<int32_t>(uy * info.height);
    unit.Draw(info);
    glFinish();
    const bool changing = state.range(1) == 2;
    uint64_t frame = 0;
    for (auto _ : state) {
        if (changing) {
            // A new scratchpad every frame: the screen is drawn afresh and kept again each time.
            host->screen.scratchpad = (++frame & 1) ? "KJFK/KLGA 12345" : "KJFK/KLGA 1234";
            unit.Step();
        }
        unit.Draw(info);
        glFinish();
    }
}
// Args: panel height in pixels; the screen: 1 full, 0 an empty page with bare lamps, 2 full and
// changing every frame.
BENCHMARK(BM_UnitDraw)->Args({454, 1})->Args({454, 0})->Args({454, 2})->Args({908, 1})->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The bezel picture alone, as the unit draws it.
void BM_BezelOnly(benchmark::State& state) {
    const int32_t texture = host->LoadTexture("Data/tex/FANS_MPEX.tex");
    for (auto _ : state) {
        DrawFuncs::setupViewport(10, 10, 296, 454);
        glDisable(GL_BLEND);
        DrawFuncs::drawPanelTexture(host, texture, 296, 454);
        glEnable(GL_BLEND);
        glFinish();
    }
}
BENCHMARK(BM_BezelOnly)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_FinishOnly(benchmark::State& state) {
    for (auto _ : state) glFinish();
}
BENCHMARK(BM_FinishOnly)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The screen copy of a simulation step.
void BM_UnitStep(benchmark::State& state) {
    Pex::PEXScreen unit(host, 0);
    for (auto _ : state) unit.Step();
}
BENCHMARK(BM_UnitStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    TestSupport::GlTestContext gl(640, 940);
    if (!gl.Ok()) {
        std::fprintf(stderr, "pex_bench: no OpenGL context\n");
        return 1;
    }
    // The textures and fonts are found as the program finds them, from the build tree's data/.
    if (chdir(VARNEL_BUILD_DIR) != 0) return 1;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    BenchSystem system;
    if (!system.fonts.Build(false)) std::fprintf(stderr, "pex_bench: some fonts could not be built\n");
    host = &system;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
