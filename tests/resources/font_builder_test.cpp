// Building the glyph lists: where the face comes from (system, asset, substitute) with the
// messages of each way, and what the lists draw (geometry in feedback mode, pixels).
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/resources/font_builder.h"
#include "host/resources/font_set.h"
#include "host/resources/font_source.h"
#include "host/resources/glyph_outline.h"
#include "shared/debug/debug.h"
#include "shared/assets/asset_writer.h"
#include "shared/file/file.h"
#include "tests/resources/gl_feedback.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using ResourceTests::CaptureFeedback;
using ResourceTests::FeedbackPoint;
using ResourceTests::FeedbackPrimitive;

// With this scale one em is 100 pixels, and the pen sits at pixel (40, 80). Expected pixel
// positions are pen plus em value times kScale.
constexpr float kScale = 100.0f;  // pixels per em in the drawing tests
constexpr float kPenX = 40.0f;
constexpr float kPenY = 80.0f;

// Empty when the family is not installed or its file cannot be read. Callers assert against that.
std::vector<uint8_t> DejaVuSansBytes() {
    Resources::FontFile file;
    if (!Resources::FindInstalledFont("DejaVu Sans", &file)) return {};
    auto bytes = ReadWholeFile(file.path);
    return bytes ? *bytes : std::vector<uint8_t>();
}

// Feedback of a string drawn with one list block at the pen position and scale.
std::vector<FeedbackPrimitive> DrawString(uint32_t base, const std::string& text) {
    // Translates to the pen and then scales, so list coordinates in em become pixels. Each
    // glCallList moves the pen on for the next glyph.
    return CaptureFeedback([&] {
        glPushMatrix();
        glTranslatef(kPenX, kPenY, 0.0f);
        glScalef(kScale, kScale, 1.0f);
        for (unsigned char c : text) glCallList(base + c);
        glPopMatrix();
    });
}

class FontBuilderTest : public ::testing::Test {
protected:
    // With the pixel projection, feedback coordinates are window pixels.
    void SetUp() override {
        ASSERT_TRUE(gl.Ok());
        ResourceTests::SetPixelProjection(gl.Width(), gl.Height());
    }
    TestSupport::GlTestContext gl{400, 300};
    TestSupport::LogCapture log;
    std::unique_ptr<Font> font = std::make_unique<Font>();
};

// The asset path is recorded even though the installed family is used. No bytes are kept,
// installed stays false, and no install messages appear.
TEST_F(FontBuilderTest, InstalledFamilyIsUsedDirectly) {
    ASSERT_TRUE(Resources::BuildFont("DejaVu Sans", false, font.get()));
    EXPECT_EQ(font->assetPath, "data/fonts/DejaVu Sans.ttfx");
    EXPECT_FALSE(font->installed);
    EXPECT_TRUE(font->fileBytes.empty());
    for (const std::string& line : log.Messages()) {
        EXPECT_EQ(line.find("Font not present"), std::string::npos) << line;
        EXPECT_EQ(line.find("Loading font"), std::string::npos) << line;
    }
    for (uint32_t base : {font->outlineListBase, font->filledListBase}) {
        ASSERT_NE(base, 0u);
        EXPECT_TRUE(glIsList(base));
        // Each block holds kGlyphCount lists starting at its base. The first and last are checked.
        EXPECT_TRUE(glIsList(base + Font::kGlyphCount - 1));
    }
    EXPECT_NE(font->outlineListBase, font->filledListBase);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FontBuilderTest, MetricsAndNominalHeightOfDejaVuSans) {
    ASSERT_TRUE(Resources::BuildFont("DejaVu Sans", false, font.get()));
    const GlyphMetrics& m = font->filledMetrics[static_cast<int>('M')];
    const GlyphMetrics& eight = font->filledMetrics[static_cast<int>('8')];
    // The face has 2048 units per em, and its capital height of 1493 units is about 0.729 em.
    EXPECT_NEAR(m.blackBoxY, 1493.0 / 2048.0, 1e-5);  // capital height of the face
    EXPECT_NEAR(m.cellIncX, 1767.0 / 2048.0, 1e-5);
    EXPECT_GT(eight.blackBoxY, m.blackBoxY);  // the 8 overshoots the capital height
    // The nominal height is the taller of M and 8, so the 8's overshoot counts.
    EXPECT_FLOAT_EQ(font->nominalHeight, std::max(m.blackBoxY, eight.blackBoxY));
    EXPECT_GT(font->nominalHeight, 0.70f);
    EXPECT_LT(font->nominalHeight, 0.80f);
    // Both sets carry the same metrics; the degree sign (0xB0) and the euro (0x80) exist.
    for (int code = 0; code < Font::kGlyphCount; ++code) {
        EXPECT_EQ(font->outlineMetrics[code].cellIncX, font->filledMetrics[code].cellIncX) << code;
        EXPECT_EQ(font->outlineMetrics[code].blackBoxY, font->filledMetrics[code].blackBoxY) << code;
    }
    EXPECT_GT(font->filledMetrics[0xB0].blackBoxY, 0.0f);
    EXPECT_GT(font->filledMetrics[0x80].blackBoxX, 0.0f);
}

// An outline pass is made only without multisampling.
TEST_F(FontBuilderTest, OutlinePassFollowsMultisampling) {
    ASSERT_TRUE(Resources::BuildFont("DejaVu Sans", false, font.get()));
    EXPECT_TRUE(font->outlinePass);
    auto second = std::make_unique<Font>();
    ASSERT_TRUE(Resources::BuildFont("DejaVu Sans", true, second.get()));
    EXPECT_FALSE(second->outlinePass);
}

TEST_F(FontBuilderTest, OutlineListsDrawTheBlackBoxAndAdvance) {
    ASSERT_TRUE(Resources::BuildFont("DejaVu Sans", false, font.get()));
    for (char c : {'H', 'A', 'g', '8'}) {
        const GlyphMetrics& m = font->outlineMetrics[static_cast<int>(c)];
        auto once = DrawString(font->outlineListBase, std::string(1, c));
        auto twice = DrawString(font->outlineListBase, std::string(2, c));
        ASSERT_FALSE(once.empty()) << c;
        for (const FeedbackPrimitive& p : once) EXPECT_EQ(p.kind, FeedbackPrimitive::kLine) << c;
        // The outline spans the black box exactly.
        auto points = ResourceTests::AllPoints(once);
        auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                [](const FeedbackPoint& a, const FeedbackPoint& b) { return a.x < b.x; });
        auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                [](const FeedbackPoint& a, const FeedbackPoint& b) { return a.y < b.y; });
        // The outline spans x from originX to originX + blackBoxX, and y from originY at the top
        // down to originY - blackBoxY. For example, originX 0.05 maps to 40 + 5 = 45 pixels.
        EXPECT_NEAR(minX->x, kPenX + m.originX * kScale, 0.01) << c;
        EXPECT_NEAR(maxX->x, kPenX + (m.originX + m.blackBoxX) * kScale, 0.01) << c;
        EXPECT_NEAR(maxY->y, kPenY + m.originY * kScale, 0.01) << c;
        EXPECT_NEAR(minY->y, kPenY + (m.originY - m.blackBoxY) * kScale, 0.01) << c;
        // The second glyph is the first moved by the advance.
        ASSERT_EQ(twice.size(), 2 * once.size()) << c;
        for (size_t i = 0; i < once.size(); ++i) {
            for (size_t v = 0; v < 2; ++v) {
                EXPECT_NEAR(twice[once.size() + i].points[v].x, once[i].points[v].x + m.cellIncX * kScale, 0.01) << c;
                EXPECT_NEAR(twice[once.size() + i].points[v].y, once[i].points[v].y, 0.01) << c;
            }
        }
    }
}

TEST_F(FontBuilderTest, FilledListsCoverTheGlyphAreaWithHolesLeftOpen) {
    ASSERT_TRUE(Resources::BuildFont("DejaVu Sans", false, font.get()));
    Resources::FontFile file;
    ASSERT_TRUE(Resources::FindInstalledFont("DejaVu Sans", &file));
    Resources::GlyphSource source;
    ASSERT_TRUE(source.OpenFile(file.path, file.faceIndex));
    for (char c : {'O', 'A', '8', 'B', 'e', '%', '@'}) {
        Resources::GlyphShape glyph;
        ASSERT_TRUE(source.LoadGlyph(static_cast<uint8_t>(c), &glyph));
        // Hole contours wind the other way, so summing signed areas subtracts them. fabs removes
        // the sign that the winding direction gives.
        double inked = 0.0;  // outer contours minus holes
        for (const auto& contour : glyph.contours) inked += Resources::ContourArea(contour);
        inked = std::fabs(inked) * kScale * kScale;
        auto filled = DrawString(font->filledListBase, std::string(1, c));
        for (const FeedbackPrimitive& p : filled) EXPECT_EQ(p.kind, FeedbackPrimitive::kPolygon) << c;
        // The triangles' area must match the outline area to within 0.2%.
        EXPECT_NEAR(ResourceTests::PolygonArea(filled), inked, inked * 0.002) << c;
        const GlyphMetrics& m = font->filledMetrics[static_cast<int>(c)];
        // Holes and curves leave part of the black box empty, so the ink is strictly smaller than
        // the box.
        EXPECT_LT(inked, m.blackBoxX * m.blackBoxY * kScale * kScale) << c;
    }
    EXPECT_TRUE(DrawString(font->filledListBase, " ").empty());
}

TEST_F(FontBuilderTest, FilledGlyphsLightPixelsOneAdvanceApart) {
    ASSERT_TRUE(Resources::BuildFont("DejaVu Sans", false, font.get()));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glPushMatrix();
    glTranslatef(kPenX, kPenY, 0.0f);
    glScalef(kScale, kScale, 1.0f);
    glCallList(font->filledListBase + 'I');
    glCallList(font->filledListBase + 'I');
    glPopMatrix();
    std::vector<unsigned char> pixels = gl.ReadBackBufferRgb();
    // A row through the middle of the stems, counted from the top.
    const GlyphMetrics& m = font->filledMetrics[static_cast<int>('I')];
    // The read-back starts at the top row, so the y halfway up the glyph is flipped. If originY
    // were 0.73, y = 80 + 36.5 truncates to 116, giving row 300 - 1 - 116 = 183.
    int row = gl.Height() - 1 - static_cast<int>(kPenY + m.originY * kScale / 2);
    std::vector<int> starts;
    bool inside = false;
    for (int x = 0; x < gl.Width(); ++x) {
        // A pixel counts as lit above half brightness in red, and starts records each change from
        // unlit to lit.
        bool lit = pixels[(static_cast<size_t>(row) * gl.Width() + x) * 3] > 128;
        if (lit && !inside) starts.push_back(x);
        inside = lit;
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[0], kPenX + m.originX * kScale, 1.0);
    // The stems start one advance apart, to within a pixel.
    EXPECT_NEAR(starts[1] - starts[0], m.cellIncX * kScale, 1.0);
}

TEST_F(FontBuilderTest, ReleaseDeletesBothBlocks) {
    ASSERT_TRUE(Resources::BuildFont("DejaVu Sans", false, font.get()));
    uint32_t outline = font->outlineListBase, filled = font->filledListBase;
    Resources::ReleaseFont(font.get());
    EXPECT_FALSE(glIsList(outline));
    // An entry inside the block checks that the whole filled block is gone, not just its first
    // list.
    EXPECT_FALSE(glIsList(filled + 10));
    EXPECT_EQ(font->outlineListBase, 0u);
    EXPECT_EQ(font->filledListBase, 0u);
}

TEST_F(FontBuilderTest, BytesHandedInBuildTheSameGlyphs) {
    std::vector<uint8_t> bytes = DejaVuSansBytes();
    ASSERT_FALSE(bytes.empty());
    // Fonts built from bytes are marked installed and keep the bytes.
    ASSERT_TRUE(Resources::BuildFontFromBytes(bytes, false, font.get()));
    EXPECT_TRUE(font->installed);
    EXPECT_EQ(font->fileBytes, bytes);
    EXPECT_NEAR(font->filledMetrics[static_cast<int>('M')].blackBoxY, 1493.0 / 2048.0, 1e-5);
    auto junk = std::make_unique<Font>();
    // 100 bytes of 7 are not a font: the build fails and no lists are allocated.
    EXPECT_FALSE(Resources::BuildFontFromBytes(std::vector<uint8_t>(100, 7), false, junk.get()));
    EXPECT_EQ(junk->filledListBase, 0u);
}

// A font the system lacks, read from data/fonts/<name>.ttfx under a working folder of its own.
class FontInstallTest : public FontBuilderTest {
protected:
    // Works inside a temporary folder, so the relative data/fonts path resolves there. TearDown
    // goes back to the earlier folder.
    void SetUp() override {
        FontBuilderTest::SetUp();
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof(buffer)), nullptr);
        previous = buffer;
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        TestSupport::MakeFolders(folder / "data/fonts");
    }
    void TearDown() override { ASSERT_EQ(chdir(previous.c_str()), 0); }

    // The file is always named after kName while the stored name may differ, which lets a mismatch
    // case be written.
    void WriteAsset(const std::string& storedName, const std::vector<uint8_t>& fontFile) {
        Assets::FontAsset asset;
        asset.name = storedName;
        asset.fontFile = fontFile;
        ASSERT_TRUE(WriteWholeFile(folder / ("data/fonts/" + std::string(kName) + ".ttfx"),
                                   Assets::EncodeFontAsset(asset)));
    }
    // Counts log lines equal to the whole message.
    size_t Count(const std::string& message) const {
        auto lines = log.Messages();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), message));
    }

    // The install tests rely on no installed family having this name.
    static constexpr const char* kName = "VarnelNoSuchFace";
    TestSupport::TempFolder folder;
    std::string previous;
};

// Each of the three install messages appears once, and the installed bytes give the same metrics
// as DejaVu Sans itself.
TEST_F(FontInstallTest, MissingFamilyIsInstalledFromItsAsset) {
    std::vector<uint8_t> bytes = DejaVuSansBytes();
    ASSERT_FALSE(bytes.empty());
    WriteAsset(kName, bytes);
    ASSERT_TRUE(Resources::BuildFont(kName, false, font.get()));
    EXPECT_TRUE(font->installed);
    EXPECT_EQ(font->fileBytes, bytes);
    EXPECT_EQ(Count("warning: Font not present 'VarnelNoSuchFace'. Trying to install it now."), 1u);
    EXPECT_EQ(Count("info: Loading font 'data/fonts/VarnelNoSuchFace.ttfx'"), 1u);
    EXPECT_EQ(Count("info: Installing font - data/fonts/VarnelNoSuchFace.ttfx"), 1u);
    EXPECT_NEAR(font->filledMetrics[static_cast<int>('M')].blackBoxY, 1493.0 / 2048.0, 1e-5);
    EXPECT_TRUE(glIsList(font->filledListBase + 'M'));
}

TEST_F(FontInstallTest, FontThatCannotBeInstalledFallsBackToTheSubstitute) {
    const std::string unable = "error: Unable to install font - data/fonts/VarnelNoSuchFace.ttfx";
    struct Case {
        const char* why;
        bool write;
        std::string storedName;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no asset file", false, kName, {}},
        {"stored name differs", true, "SomeOtherFace", DejaVuSansBytes()},
        {"asset holds no font", true, kName, std::vector<uint8_t>(512, 0x42)},
    };
    for (const Case& c : cases) {
        log.Clear();
        // Every case expects its own error message, which the log would otherwise fold with the
        // previous case's copy.
        ResetLogFolding();  // the same message again must not be folded away
        // Removes the previous case's asset. When there is none, the call just fails.
        std::remove((folder / "data/fonts/VarnelNoSuchFace.ttfx").c_str());
        if (c.write) WriteAsset(c.storedName, c.bytes);
        auto substituted = std::make_unique<Font>();
        // The build still succeeds through the substitute, without installed bytes.
        EXPECT_TRUE(Resources::BuildFont(kName, true, substituted.get())) << c.why;
        EXPECT_FALSE(substituted->installed) << c.why;
        EXPECT_TRUE(substituted->fileBytes.empty()) << c.why;
        EXPECT_EQ(Count(unable), 1u) << c.why;
        // Only the third case, whose stored name matches, gets as far as the installing message
        // before its bytes fail. The case is identified by comparing pointers.
        EXPECT_EQ(Count("info: Installing font - data/fonts/VarnelNoSuchFace.ttfx"), c.why == cases[2].why ? 1u : 0u)
            << c.why;
        EXPECT_GT(substituted->nominalHeight, 0.0f) << c.why;
        EXPECT_TRUE(glIsList(substituted->outlineListBase + 'A')) << c.why;
    }
}

}  // namespace

namespace {

std::vector<uint8_t> InstalledFontBytes(const std::string& family) {
    Resources::FontFile file;
    if (!Resources::FindInstalledFont(family, &file)) return {};
    auto bytes = ReadWholeFile(file.path);
    return bytes ? *bytes : std::vector<uint8_t>();
}

// Writes three assets from installed families, builds the whole set with multisampling and checks
// which font came from which asset.
TEST_F(FontInstallTest, TheFourHostFontsComeFromTheirAssets) {
    struct Asset {
        const char* name;
        const char* from;
    } assets[] = {{"ORDA_Text", "DejaVu Sans"}, {"ORDA_LCD", "DSEG7 Classic"}, {"Consolas", "DejaVu Sans Mono"}};
    for (const Asset& asset : assets) {
        Assets::FontAsset record;
        record.name = asset.name;
        record.fontFile = InstalledFontBytes(asset.from);
        ASSERT_FALSE(record.fontFile.empty()) << asset.from;
        ASSERT_TRUE(WriteWholeFile(folder / ("data/fonts/" + std::string(asset.name) + ".ttfx"),
                                   Assets::EncodeFontAsset(record)));
    }
    Resources::FontSet fonts;
    // Taken before Build to show that Build fills the existing objects instead of replacing the
    // pointers.
    std::shared_ptr<Font> before = fonts.Get(0);
    ASSERT_TRUE(fonts.Build(true));
    EXPECT_EQ(fonts.Get(0), before);  // handed-out pointers stay valid
    EXPECT_NE(fonts.Get(0), fonts.Get(1));
    EXPECT_NE(fonts.Get(0)->filledListBase, fonts.Get(1)->filledListBase);
    EXPECT_EQ(fonts.Get(1)->assetPath, "data/fonts/ORDA_Text.ttfx");
    EXPECT_EQ(fonts.Get(2)->assetPath, "data/fonts/ORDA_LCD.ttfx");
    EXPECT_EQ(fonts.Get(3)->assetPath, "data/fonts/Consolas.ttfx");
    // Every font is installed from bytes, and none has an outline pass because the set was built
    // with multisampling.
    for (int i = 0; i < Resources::FontSet::kFontCount; ++i) {
        EXPECT_TRUE(fonts.Get(i)->installed) << i;
        EXPECT_FALSE(fonts.Get(i)->outlinePass) << i;
        EXPECT_TRUE(glIsList(fonts.Get(i)->outlineListBase + '0')) << i;
    }
    // The segment face sets '.' without advancing; the mono face advances every glyph alike.
    EXPECT_EQ(fonts.Get(2)->filledMetrics[static_cast<int>('.')].cellIncX, 0.0f);
    EXPECT_GT(fonts.Get(2)->filledMetrics[static_cast<int>('8')].cellIncX, 0.0f);
    EXPECT_EQ(fonts.Get(3)->filledMetrics[static_cast<int>('i')].cellIncX,
              fonts.Get(3)->filledMetrics[static_cast<int>('W')].cellIncX);
    // The ORDA_Text warning is expected twice, yet fonts 0 and 1 are still separate objects with
    // separate lists.
    EXPECT_EQ(Count("warning: Font not present 'ORDA_Text'. Trying to install it now."), 2u);
    // Indexes outside the set give null.
    EXPECT_EQ(fonts.Get(4), nullptr);
    EXPECT_EQ(fonts.Get(-1), nullptr);
    fonts.Release();
    // After Release the Font objects are still reachable, but their lists are gone.
    EXPECT_FALSE(glIsList(fonts.Get(3)->filledListBase + '0'));
}

}  // namespace
