// Draws a page of sample text the way the displays print (labels in several sizes and colours,
// a control display unit's rows) and saves it as a PNG, to compare the pictures of the text
// paths by eye: text_sample OUT.png [--lists] [--batch] [--samples N]. --lists prints from the
// glyph lists alone; --batch prints the page in one TextBatch; --samples asks for a multisampled
// window, whose fonts then skip the outline pass.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/resources/font_builder.h"
#include "host/resources/font_source.h"
#include "host/resources/screenshot.h"
#include "shared/draw/draw_funcs.h"
#include "shared/file/file.h"
#include "tests/support/gl_test_context.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

void DrawPage(const std::shared_ptr<Font>& font) {
    int w = -1, h = kHeight;
    DrawFuncs::setupDisplay(0, 0, w, h, DrawFuncs::kAspectDisplayUnit);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const float sizes[] = {0.015f, 0.02f, 0.025f, 0.03f, 0.04f, 0.06f, 0.09f};
    const unsigned colours[] = {DrawFuncs::kColorWhite, DrawFuncs::kColorGreen, DrawFuncs::kColorMagenta,
                                DrawFuncs::kColorCyan, DrawFuncs::kColorAmber, DrawFuncs::kColorWhite,
                                DrawFuncs::kColorGreen};
    float y = 0.05f;
    for (size_t i = 0; i < sizeof(sizes) / sizeof(sizes[0]); ++i) {
        y += sizes[i] * 1.3f;
        DrawFuncs::setColor(colours[i]);
        DrawFuncs::glPrint(font, sizes[i], 0.03f, y, 0, "%.0fpx FL350 HDG 247\xB0 N1 88.4%% KJFK/04L", sizes[i] * kHeight);
    }
    // A control display unit's rows: small and large characters, box prompts, on a darker field.
    const char* rows[] = {"      ROUTE       1/2  ", "ORIGIN          DEST   ", "KJFK            @@@@   ",
                          "RUNWAY        FLT NO   ", "RW04L        ---------", "<RTE 2       ACTIVATE>"};
    float size[24], advance[24];
    unsigned background[24], text[24];
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 24; ++c) {
            const bool small = r % 2 == 1;
            size[c] = small ? 0.028f : 0.036f;
            advance[c] = 0.024f;
            background[c] = DrawFuncs::kColorBlack;
            text[c] = r == 0 ? DrawFuncs::kColorWhite : (small ? DrawFuncs::kColorWhite : DrawFuncs::kColorGreen);
        }
        DrawFuncs::glPrintExt(font, 0.7f, 0.62f + r * 0.055f, 0, rows[r], 24, size, advance, background, text);
    }
    // Rotated and centred, as tape numbers and compass labels are.
    for (int k = 0; k < 6; ++k) {
        glPushMatrix();
        glTranslatef(0.3f, 0.8f, 0);
        glRotatef(k * 30.0f, 0, 0, 1);
        DrawFuncs::setColor(DrawFuncs::kColorWhite);
        DrawFuncs::glPrint(font, 0.025f, 0.0f, -0.13f, DrawFuncs::kTextCenterX, "%d", k * 3);
        glPopMatrix();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: text_sample OUT.png [--lists] [--batch] [--samples N]\n");
        return 2;
    }
    bool lists = false;
    bool batch = false;
    int samples = 0;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--lists")) lists = true;
        if (!std::strcmp(argv[i], "--batch")) batch = true;
        if (!std::strcmp(argv[i], "--samples") && i + 1 < argc) samples = std::atoi(argv[++i]);
    }
    TestSupport::GlTestContext gl(kWidth, kHeight, "", nullptr, samples);
    if (!gl.Ok()) return 1;
    if (samples > 0) {
        glEnable(GL_MULTISAMPLE);
    } else {
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Resources::FontFile file;
    std::optional<std::vector<uint8_t>> bytes;
    if (Resources::FindInstalledFont("DejaVu Sans", &file)) bytes = ReadWholeFile(file.path);
    auto font = std::make_shared<Font>();
    if (!bytes || !Resources::BuildFontFromBytes(*bytes, samples > 0, font.get())) return 1;
    // The control display unit's box prompt, as its screen compiles it.
    const GlyphMetrics& at = font->filledMetrics[static_cast<unsigned char>('@')];
    glNewList(font->filledListBase + '@', GL_COMPILE);
    glBegin(GL_LINE_LOOP);
    glVertex2f(0, 0);
    glVertex2f(0, at.blackBoxY * 0.9f);
    glVertex2f(at.blackBoxX * 1.1f, at.blackBoxY * 0.9f);
    glVertex2f(at.blackBoxX * 1.1f, 0);
    glEnd();
    glTranslatef(at.blackBoxX, 0, 0);
    glEndList();
    font->fromList[static_cast<unsigned char>('@')] = true;
    std::vector<GlyphAtlas> atlases = font->atlases;
    if (lists) font->atlases.clear();
    {
        std::optional<DrawFuncs::TextBatch> run;
        if (batch) run.emplace();
        DrawPage(font);
    }
    glFinish();
    bool ok = Resources::WriteScreenshot(argv[1], 0, 0, kWidth, kHeight);
    font->atlases = atlases;
    Resources::ReleaseFont(font.get());
    return ok ? 0 : 1;
}
