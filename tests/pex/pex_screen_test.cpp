// One control display unit drawn on a test context with a scripted mouse, a fake host and the
// test's clock: where each key is and what it sends, CLR's hold, the lamps, and the '@' box.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "plugins/pex/keypad_layout.h"
#include "plugins/pex/pex_screen.h"
#include "shared/draw/text.h"
#include "tests/draw/test_font.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/null_system.h"
#include "varnel/data_ids.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/display_info.h"

namespace {

class Mouse : public IInput {
public:
    void GetMousePosition(int32_t* mx, int32_t* my) override {
        *mx = x;
        *my = y;
    }
    bool IsKeyDown(uint32_t key) override { return key == kKeyMouseLeft && down; }
    bool WasKeyPressed(uint32_t key) override {
        const bool was = key == kKeyMouseLeft && pressed;
        if (key == kKeyMouseLeft) pressed = false;
        return was;
    }
    int32_t x = 0, y = 0;
    bool down = false, pressed = false;
};

// KOV as the unit sees it: a screen to copy and a key sink, for one side.
class FakeHost : public TestSupport::NullSystem {
public:
    std::shared_ptr<Font> GetFont(int32_t index) override { return index == 0 || index == 3 ? font : nullptr; }
    bool GetData(int32_t id, void** out) override {
        if (id != screenBlock || !out) return false;
        auto* request = reinterpret_cast<DataPEXScreenRequest*>(out);
        *request->screen = screen;
        request->result = 1;
        return true;
    }
    bool SetData(int32_t id, void* payload) override {
        if (id != keyBlock) return false;
        keys.push_back(*static_cast<int32_t*>(payload));
        return true;
    }
    IInput* GetInput() override { return &mouse; }

    int32_t screenBlock = kDataPEXScreenCaptain;
    int32_t keyBlock = kDataPEXKeyCaptain;
    std::shared_ptr<Font> font;
    DataPEX screen;
    Mouse mouse;
    std::vector<int32_t> keys;
};

constexpr DisplayInfo kPanel{kDisplayCPEX, 0, 0, 652, 1000};

class UnitOnContext : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.Ok());
        host.font = DrawTest::MakeTestFont();
        unit = std::make_unique<Pex::PEXScreen>(&host, 0, [this] { return now; });
    }
    void Point(float ux, float uy) {
        host.mouse.x = kPanel.x + static_cast<int32_t>(std::lround(ux * kPanel.height));
        host.mouse.y = kPanel.y + kPanel.height - static_cast<int32_t>(std::lround(uy * kPanel.height));
    }
    void Frame() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        unit->Draw(kPanel);
    }
    void Press() {
        host.mouse.down = host.mouse.pressed = true;
        Frame();
    }
    void Release() {
        host.mouse.down = false;
        Frame();
    }
    void ClickAt(float ux, float uy) {
        Point(ux, uy);
        Frame();
        Press();
        Release();
    }
    // Window pixel of a panel unit point, rows top-down as read back.
    uint32_t PixelAt(const std::vector<unsigned char>& rgb, float ux, float uy) {
        const int px = static_cast<int>(ux * kPanel.height);
        const int py = gl.Height() - kPanel.y - kPanel.height + static_cast<int>(uy * kPanel.height);
        const size_t at = (static_cast<size_t>(py) * gl.Width() + px) * 3;
        return (uint32_t(rgb[at]) << 16) | (uint32_t(rgb[at + 1]) << 8) | rgb[at + 2];
    }

    TestSupport::GlTestContext gl{660, 1010};
    FakeHost host;
    double now = 100.0;
    std::unique_ptr<Pex::PEXScreen> unit;
};

struct KeyCase {
    const char* key;
    float x, y;  // a point on the key, panel units
    int32_t code;
};

}  // namespace

TEST_F(UnitOnContext, KeysSendTheirCodesWhereTheBezelShowsThem) {
    // Points read off the bezel geometry, one or two per group, corners included.
    const KeyCase cases[] = {
        {"A", 0.298f, 0.654f, 'A'},
        {"E (right column)", 0.276f + 4 * 0.0613f + 0.04f, 0.634f, 'E'},
        {"Z (last row)", 0.28f, 0.632f + 5 * 0.0587f + 0.04f, 'Z'},
        {"SP", 0.276f + 0.0613f + 0.022f, 0.632f + 5 * 0.0587f + 0.022f, 1},
        {"DEL", 0.276f + 2 * 0.0613f + 0.022f, 0.632f + 5 * 0.0587f + 0.022f, 2},
        {"/", 0.276f + 3 * 0.0613f + 0.022f, 0.632f + 5 * 0.0587f + 0.022f, 5},
        {"CLR", 0.276f + 4 * 0.0613f + 0.022f, 0.632f + 5 * 0.0587f + 0.022f, 3},
        {"1", 0.104f, 0.771f, '1'},
        {"9", 0.2266f, 0.889f, '9'},
        {".", 0.104f, 0.948f, 6},
        {"0", 0.1653f + 0.015f, 0.948f, '0'},
        {"+/-", 0.2266f, 0.948f - 0.015f, 7},
        {"INIT REF", 0.088f + 0.03f, 0.512f + 0.02f, 8},
        {"VNAV", 0.088f + 4 * 0.078f + 0.05f, 0.512f + 0.04f, 12},
        {"FIX", 0.1f, 0.512f + 0.0587f + 0.02f, 13},
        {"PROG", 0.088f + 4 * 0.078f + 0.03f, 0.512f + 0.0587f + 0.02f, 17},
        {"MENU", 0.1f, 0.512f + 2 * 0.0587f + 0.02f, 18},
        {"N1 LIMIT", 0.166f + 0.03f, 0.512f + 2 * 0.0587f + 0.02f, 19},
        {"PREV PAGE", 0.1f, 0.512f + 3 * 0.0587f + 0.02f, 20},
        {"NEXT PAGE", 0.166f + 0.03f, 0.512f + 3 * 0.0587f + 0.02f, 21},
        {"1L", 0.04f, 0.158f, 22},
        {"6L", 0.04f, 0.143f + 5 * 0.0493f + 0.015f, 27},
        {"1R", 0.612f, 0.158f, 28},
        {"6R", 0.612f, 0.143f + 5 * 0.0493f + 0.015f, 33},
        {"EXEC", 0.537f, 0.599f, 34},
    };
    for (const KeyCase& c : cases) {
        host.keys.clear();
        ClickAt(c.x, c.y);
        EXPECT_EQ(host.keys, std::vector<int32_t>{c.code}) << c.key;
    }
    // Between keys, on the screen and on the bare bezel nothing is sent.
    const float misses[][2] = {{0.3f, 0.3f}, {0.276f + 0.05f, 0.65f}, {0.104f + 0.03f, 0.8f}, {0.62f, 0.5f}, {0.3f, 0.03f}};
    for (const auto& miss : misses) {
        host.keys.clear();
        ClickAt(miss[0], miss[1]);
        EXPECT_TRUE(host.keys.empty()) << miss[0] << ", " << miss[1];
    }
}

TEST_F(UnitOnContext, EveryKeyOfTheLayoutSendsItsOwnCodeOnce) {
    std::set<int32_t> codes;
    for (const Pex::KeyPlace& key : Pex::Keypad()) {
        float x = 0, y = 0;
        Pex::KeyCentre(key, &x, &y);
        host.keys.clear();
        ClickAt(x, y);
        ASSERT_EQ(host.keys.size(), 1u) << key.name << " at " << x << ", " << y;
        EXPECT_EQ(host.keys[0], key.code) << key.name;
        codes.insert(host.keys[0]);
    }
    // Letters, digits, and 1-34 without 4 (CLR held has no key of its own).
    EXPECT_EQ(codes.size(), static_cast<size_t>(Pex::kKeyCount));
    EXPECT_EQ(codes.count(4), 0u);
}

TEST_F(UnitOnContext, ClearHeldOnTheKeyClearsAllEveryFrameAfterTwoSeconds) {
    float x = 0, y = 0;
    Pex::KeyCentre(Pex::Keypad()[Pex::kClearKeyIndex], &x, &y);
    Point(x, y);
    Frame();
    const double start = now;
    Press();
    EXPECT_EQ(host.keys, std::vector<int32_t>{3});
    // Frames while held, seconds after the press: clear-all only past the two-second mark.
    const double frames[] = {0.5, 1.0, 1.99, 2.01, 2.5, 3.0};
    const size_t expected[] = {1, 1, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i) {
        now = start + frames[i];
        Frame();
        ASSERT_EQ(host.keys.size(), expected[i]) << "at " << frames[i] << " s";
        EXPECT_EQ(host.keys.back(), i >= 3 ? 4 : 3);
    }
    Release();
    now += 1.0;
    Frame();
    Frame();
    EXPECT_EQ(host.keys.size(), 4u) << "released on the key, the hold ends";
}

TEST_F(UnitOnContext, ClearEndsItsHoldWhenThePointerLeavesTheKey) {
    float x = 0, y = 0;
    Pex::KeyCentre(Pex::Keypad()[Pex::kClearKeyIndex], &x, &y);
    struct Case {
        const char* what;
        bool releaseOutside;  // else the button stays down off the key
    };
    for (const Case& c : {Case{"released outside", true}, Case{"held outside", false}}) {
        host.keys.clear();
        host.mouse = Mouse();
        Point(x, y);
        Frame();
        Press();
        ASSERT_EQ(host.keys, std::vector<int32_t>{3}) << c.what;
        Point(0.3f, 0.03f);  // the bare bezel above the screen
        Frame();
        if (c.releaseOutside) Release();
        for (int i = 0; i < 5; ++i) {
            now += 1.0;
            Frame();
        }
        EXPECT_EQ(host.keys, std::vector<int32_t>{3}) << c.what << ": no clear-all while the pointer is off CLR";
        // Back on the key with the button up: still nothing; a new press is a new single clear.
        host.mouse.down = false;
        Point(x, y);
        now += 3.0;
        Frame();
        EXPECT_EQ(host.keys, std::vector<int32_t>{3}) << c.what;
        Press();
        EXPECT_EQ(host.keys, (std::vector<int32_t>{3, 3})) << c.what;
        Release();
    }
}

TEST_F(UnitOnContext, FirstOfficerSideReadsItsScreenAndSendsToItsKeyBlock) {
    host.screenBlock = kDataPEXScreenFirstOfficer;
    host.keyBlock = kDataPEXKeyFirstOfficer;
    host.screen.scratchpad = "FO";
    Pex::PEXScreen firstOfficer(&host, 1, [this] { return now; });
    firstOfficer.Step();
    EXPECT_EQ(firstOfficer.Screen().scratchpad, "FO");
    Point(0.298f, 0.654f);
    firstOfficer.Draw(kPanel);
    host.mouse.down = host.mouse.pressed = true;
    firstOfficer.Draw(kPanel);
    EXPECT_EQ(host.keys, std::vector<int32_t>{'A'});
    // The captain's unit asks for block 10, which this host does not answer: its image stays.
    unit->Step();
    EXPECT_EQ(unit->Screen().scratchpad, "");
    EXPECT_EQ(unit->Screen().pageNumber, 1);
    EXPECT_EQ(unit->Screen().pageCount, 1);
}

TEST_F(UnitOnContext, LampsLightOnlyWhenTheScreenSaysSo) {
    auto exec = [&](const std::vector<unsigned char>& rgb) {
        return PixelAt(rgb, (Pex::kExecLampLeft + Pex::kExecLampRight) / 2, (Pex::kExecLampTop + Pex::kExecLampBottom) / 2);
    };
    // The MSG letters: any lit pixel in the lamp's column.
    auto message = [&](const std::vector<unsigned char>& rgb) {
        int lit = 0;
        for (float uy = 0.69f; uy < 0.745f; uy += 0.002f)
            for (float ux = Pex::kMessageLampX - 0.008f; ux < Pex::kMessageLampX + 0.008f; ux += 0.002f)
                lit += (PixelAt(rgb, ux, uy) & 0xff) > 0x80;
        return lit;
    };
    Point(0.3f, 0.03f);
    unit->Step();
    Frame();
    std::vector<unsigned char> dark = gl.ReadBackBufferRgb();
    EXPECT_EQ(exec(dark) & 0x00ff00, 0u);
    EXPECT_EQ(message(dark), 0);

    host.screen.execLight = 1;
    host.screen.messageLight = 1;
    unit->Step();
    Frame();
    std::vector<unsigned char> lit = gl.ReadBackBufferRgb();
    EXPECT_GT((exec(lit) >> 8) & 0xff, 0x80u) << std::hex << exec(lit);
    EXPECT_EQ(exec(lit) >> 16, 0u);
    EXPECT_GT(message(lit), 3);
}

// The test font's glyphs are filled rectangles: a box drawn for '@' is hollow. Drawing the boxes
// must leave the font's own '@' alone for every other user of the shared lists.
TEST_F(UnitOnContext, BoxPromptShowsHollowBoxesAndLeavesTheSharedFontAlone) {
    auto filledAt = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glViewport(0, 0, gl.Width(), gl.Height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, static_cast<double>(gl.Width()) / gl.Height(), 1, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1, 1, 1);
        DrawFuncs::glPrint(host.font, 0.2f, 0.1f, 0.5f, 0, "@");
        const std::vector<unsigned char> rgb = gl.ReadBackBufferRgb();
        // The middle of the glyph's rectangle.
        const float scale = 0.2f / DrawTest::kTestNominalHeight;
        const int px = static_cast<int>((0.1f + (DrawTest::kTestOriginX + 0.15f) * scale) * gl.Height());
        const int py = static_cast<int>((0.5f - 0.3f * scale) * gl.Height());
        return rgb[(static_cast<size_t>(py) * gl.Width() + px) * 3] > 0x80;
    };
    ASSERT_TRUE(filledAt());

    host.screen.lines[6].text = "@@@@@";  // row 1, right
    unit->Step();
    Point(0.3f, 0.03f);
    Frame();
    const std::vector<unsigned char> rgb = gl.ReadBackBufferRgb();
    // Scan the row through the middle of the boxes, right to left from the screen's right edge.
    const int screenLeft = static_cast<int>(Pex::kScreenLeft * kPanel.width);
    const int screenWidth = static_cast<int>(Pex::kScreenWidth * kPanel.width);
    const int screenHeight = static_cast<int>(Pex::kScreenHeight * kPanel.height);
    const int screenTop = gl.Height() - kPanel.y - static_cast<int>(Pex::kScreenBottom * kPanel.height) - screenHeight;
    const float boxHeight = 0.9f * 0.6f * Pex::PEXScreen::kLargeSize / DrawTest::kTestNominalHeight;
    const int row = screenTop + static_cast<int>((0.21f - boxHeight / 2) * screenHeight);
    std::string line;
    for (int px = screenLeft + screenWidth / 2; px < screenLeft + screenWidth; ++px)
        line += rgb[(static_cast<size_t>(row) * gl.Width() + px) * 3] > 0x80 ? '#' : '.';
    // Two edges per box: ten lit runs, with dark insides between the pairs.
    int runs = 0;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == '.')) ++runs;
    EXPECT_EQ(runs, 10) << line;
    EXPECT_TRUE(filledAt()) << "the font's own '@' still draws its glyph";
}

// The screen's pixels are kept between frames: a changed image must show at the next draw, and
// an unchanged one must look the same as when it was drawn.
TEST_F(UnitOnContext, AChangedScreenShowsAtTheNextDraw) {
    auto screenPixels = [&] {
        const std::vector<unsigned char> rgb = gl.ReadBackBufferRgb();
        std::vector<unsigned char> part;
        const int left = static_cast<int>(Pex::kScreenLeft * kPanel.width);
        const int width = static_cast<int>(Pex::kScreenWidth * kPanel.width);
        const int height = static_cast<int>(Pex::kScreenHeight * kPanel.height);
        const int top = gl.Height() - kPanel.y - static_cast<int>(Pex::kScreenBottom * kPanel.height) - height;
        for (int py = top; py < top + height; ++py) {
            const size_t start = (static_cast<size_t>(py) * gl.Width() + left) * 3;
            part.insert(part.end(), rgb.begin() + start, rgb.begin() + start + static_cast<size_t>(width) * 3);
        }
        return part;
    };
    auto lit = [](const std::vector<unsigned char>& part) {
        size_t count = 0;
        for (unsigned char c : part) count += c > 0x80;
        return count;
    };
    Point(0.3f, 0.03f);
    host.screen.scratchpad = "A";
    unit->Step();
    Frame();
    const std::vector<unsigned char> one = screenPixels();
    Frame();
    EXPECT_EQ(screenPixels(), one) << "unchanged: the kept picture";
    host.screen.scratchpad = "AB";
    unit->Step();
    Frame();
    const std::vector<unsigned char> two = screenPixels();
    EXPECT_GT(lit(two), lit(one)) << "the second letter shows";
    host.screen.titleLine.text = "RTE";
    unit->Step();
    Frame();
    EXPECT_GT(lit(screenPixels()), lit(two)) << "the title shows";
    host.screen.titleLine.text.clear();
    host.screen.scratchpad = "A";
    unit->Step();
    Frame();
    EXPECT_EQ(screenPixels(), one) << "back to the first image";
}
