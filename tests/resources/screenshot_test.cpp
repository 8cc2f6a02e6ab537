// Screenshots: the PNG has the window's size and its top row is the window's top row (read back
// with libpng), sub-rectangles, multisampled windows, failures, and the Print Screen file name.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <regex>

#include "host/resources/png_writer.h"
#include "host/resources/screenshot.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"
#include "tests/support/gl_test_context.h"
#include "tests/resources/logged.h"
#include "tests/support/log_capture.h"
#include "tests/support/png_reader.h"
#include "tests/support/temp_folder.h"

namespace {

using Png = TestSupport::PngImage;
using TestSupport::ReadPng;

// Clears to black, then paints the top pixel row red, the bottom row blue and the left column
// green (below the top row), so flips and offsets show.
void PaintMarkers(int width, int height) {
    // The scissor test is turned off first so this clear covers the whole window, whatever scissor
    // box was left from earlier.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    struct Band {
        int x, y, w, h;
        float r, g, b;
    } bands[] = {{0, height - 1, width, 1, 1, 0, 0}, {0, 0, width, 1, 0, 0, 1}, {0, 1, 1, height - 2, 0, 1, 0}};
    for (const Band& band : bands) {
        glScissor(band.x, band.y, band.w, band.h);
        glClearColor(band.r, band.g, band.b, 1);
        // glClear honours the scissor box, so each clear fills only its band.
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

std::vector<uint8_t> Pixel(const Png& png, int x, int yFromTop) {
    // Rows are tightly packed, three bytes a pixel, top row first. For example, x 1 and yFromTop
    // 100 in a 321-wide image start at (100 × 321 + 1) × 3 = 96303.
    const uint8_t* p = &png.rgb[(static_cast<size_t>(yFromTop) * png.width + x) * 3];
    return {p[0], p[1], p[2]};
}

const std::vector<uint8_t> kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255}, kBlack = {0, 0, 0};

class ScreenshotTest : public ::testing::Test {
protected:
    TestSupport::LogCapture log;
    TestSupport::TempFolder folder;
};

TEST_F(ScreenshotTest, PngHasTheWindowSizeAndItsTopRowFirst) {
    // 321 × 3 = 963 bytes a row, which is not a multiple of 4, so a read-back left at the default
    // alignment of 4 would pad each row to 964.
    TestSupport::GlTestContext gl(321, 203);  // an odd width: rows are not 4-byte aligned
    ASSERT_TRUE(gl.Ok());
    PaintMarkers(321, 203);
    const std::string path = folder / "Varnel/Screens/shot.png";
    ASSERT_TRUE(Resources::WriteScreenshot(path, 0, 0, 321, 203));
    // 4 is GL's default pack alignment.
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4) << "pack state is put back";
    Png png = ReadPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 321);
    EXPECT_EQ(png.height, 203);
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB);
    // These are the left edge, the middle and the right edge of the 321 columns.
    for (int x : {0, 160, 320}) {
        EXPECT_EQ(Pixel(png, x, 0), kRed) << x;
        // PNG row 202 is window row 0, the blue bottom row.
        EXPECT_EQ(Pixel(png, x, 202), kBlue) << x;
    }
    EXPECT_EQ(Pixel(png, 0, 100), kGreen);
    EXPECT_EQ(Pixel(png, 1, 100), kBlack);
    // Every byte must equal the test context's own read-back.
    EXPECT_EQ(png.rgb, gl.ReadBackBufferRgb());
    // The duration varies from run to run, so any number of milliseconds is accepted.
    std::regex created("info: Created screenshot '" + path + "' in [0-9]+ms\\.");
    bool found = false;
    // found stays true once any line matches.
    for (const std::string& line : log.Messages()) found = found || std::regex_match(line, created);
    EXPECT_TRUE(found);
}

TEST_F(ScreenshotTest, ARectangleIsTakenFromItsBottomLeftCorner) {
    TestSupport::GlTestContext gl(200, 100);
    ASSERT_TRUE(gl.Ok());
    PaintMarkers(200, 100);
    // x 0..49, rows 60..99 from the bottom: holds the top row and the left column.
    const std::string path = folder / "part.png";
    // The rectangle's own top row is window row 99, so PNG row 0 is red. PNG row 39 is window row
    // 60, which is green only in column 0.
    ASSERT_TRUE(Resources::WriteScreenshot(path, 0, 60, 50, 40));
    Png png = ReadPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 50);
    EXPECT_EQ(png.height, 40);
    EXPECT_EQ(Pixel(png, 10, 0), kRed);
    EXPECT_EQ(Pixel(png, 0, 39), kGreen);
    EXPECT_EQ(Pixel(png, 10, 39), kBlack);
}

TEST_F(ScreenshotTest, MultisampledBackBufferIsResolvedFirst) {
    TestSupport::XvfbServer server;
    ASSERT_TRUE(server.Running());
    // This window is on a server of its own, where a visual with four samples is requested;
    // without such a visual the test is skipped.
    TestSupport::GlTestContext window(160, 120, server.Name(), nullptr, 4);
    if (!window.Ok()) GTEST_SKIP() << "no multisampled visual";
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    // Confirms the context really has more than one sample per pixel.
    ASSERT_GT(samples, 1);
    PaintMarkers(160, 120);
    const std::string path = folder / "msaa.png";
    ASSERT_TRUE(Resources::WriteScreenshot(path, 0, 0, 160, 120));
    Png png = ReadPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 160);
    EXPECT_EQ(Pixel(png, 80, 0), kRed);
    EXPECT_EQ(Pixel(png, 80, 119), kBlue);
    EXPECT_EQ(Pixel(png, 0, 60), kGreen);
    // The screenshot must leave no GL error pending.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    window.MakeCurrent(false);
}

TEST_F(ScreenshotTest, FailureIsLoggedAndLeavesNoFile) {
    TestSupport::GlTestContext gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    // A plain file named plain makes any folder below it impossible to create.
    TestSupport::WriteTextFile(folder / "plain", "not a folder");
    // Each case must return false, log the error with the path and leave no file behind; a width
    // of 0 gives an empty rectangle.
    struct Case {
        const char* why;
        std::string path;
        int width;
    } cases[] = {
        {"folder cannot be made", folder / "plain/Screens/x.png", 64},
        {"empty rectangle", folder / "empty.png", 0},
    };
    for (const Case& c : cases) {
        log.Clear();
        ResetLogFolding();  // the same message again must not be folded away
        EXPECT_FALSE(Resources::WriteScreenshot(c.path, 0, 0, c.width, 64)) << c.why;
        EXPECT_TRUE(ResourceTests::Logged(log, "error: Failed to create screenshot '" + c.path + "'.")) << c.why;
        EXPECT_FALSE(TestSupport::FileExists(c.path)) << c.why;
    }
}

TEST(PngWriter, RefusesInconsistentPictures) {
    TestSupport::TempFolder folder;
    // A 2 × 2 RGB picture needs 12 bytes, so 11 is refused, and so is a negative width. The folder
    // none is not created here, so that write fails.
    EXPECT_FALSE(Resources::WritePngRgb(folder / "a.png", 2, 2, std::vector<uint8_t>(11)));
    EXPECT_FALSE(Resources::WritePngRgb(folder / "b.png", -1, 2, {}));
    EXPECT_FALSE(Resources::WritePngRgb(folder / "none/c.png", 1, 1, {1, 2, 3}));
    EXPECT_FALSE(TestSupport::FileExists(folder / "a.png"));
    // 1 × 2 with 6 bytes is consistent and must come back byte for byte.
    ASSERT_TRUE(Resources::WritePngRgb(folder / "d.png", 1, 2, {1, 2, 3, 4, 5, 6}));
    Png png = ReadPng(folder / "d.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.rgb, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

// The name is folder/Screens/program-version-YYYYMMDD-HHMMSS.png. tm_year counts from 1900 and
// tm_mon from 0, so tm_mon 2 prints as 03, and hours, minutes and seconds get two digits each.
TEST(ScreenshotPath, FollowsThePrintScreenPattern) {
    std::tm time = {};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 4;
    time.tm_hour = 5;
    time.tm_min = 6;
    time.tm_sec = 7;
    EXPECT_EQ(Resources::FormatScreenshotPath("/home/pilot/Documents/Varnel", "Varnel", "1.0.0", time),
              "/home/pilot/Documents/Varnel/Screens/Varnel-1.0.0-20260304-050607.png");
    // tm_mon 11 must print as 12, and every field at its largest value must still fit its width.
    time.tm_year = 2027 - 1900, time.tm_mon = 11, time.tm_mday = 31, time.tm_hour = 23, time.tm_min = 59,
    time.tm_sec = 59;
    EXPECT_EQ(Resources::FormatScreenshotPath("/u", "Varnel", "1.0.0", time), "/u/Screens/Varnel-1.0.0-20271231-235959.png");
}

TEST(ScreenshotPath, NowUsesTheUserFolderAndThisProgram) {
    // The test main points HOME at a fresh folder.
    std::string path = Resources::ScreenshotPathNow();
    // Every regex special character in the user folder gets a backslash in front ($& stands for
    // the matched character), so the folder is matched literally.
    std::regex pattern(std::regex_replace(GetUserFolder(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                       "/Screens/resources_tests-1\\.0\\.0-20[0-9]{6}-[0-9]{6}\\.png");
    EXPECT_TRUE(std::regex_match(path, pattern)) << path;
}

TEST(ScreenshotFolder, MissingFoldersAreCreated) {
    TestSupport::TempFolder folder;
    // Several missing levels are made at once. Asking again for an existing folder succeeds, and
    // so does a bare file name with no folder part.
    EXPECT_TRUE(Resources::CreateFolderFor(folder / "Documents/Varnel/Screens/a.png"));
    EXPECT_TRUE(IsFolder(folder / "Documents/Varnel/Screens"));
    EXPECT_TRUE(Resources::CreateFolderFor(folder / "Documents/Varnel/Screens/b.png"));
    EXPECT_TRUE(Resources::CreateFolderFor("relative.png"));
}

}  // namespace
