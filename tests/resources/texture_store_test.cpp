// Texture upload and loading: pixels arrive unchanged whatever the row length, sampling is
// nearest with the decal environment, every load makes a new name, and refused assets give -1
// with their messages.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "host/resources/texture_store.h"
#include "shared/debug/debug.h"
#include "shared/assets/asset_writer.h"
#include "shared/file/file.h"
#include "tests/support/gl_test_context.h"
#include "tests/resources/logged.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

// A width x height texture of `format` whose bytes count up from `seed`.
Assets::TextureAsset MakeTexture(const std::string& name, uint32_t width, uint32_t height, uint32_t format,
                                 uint8_t seed = 1) {
    Assets::TextureAsset texture;
    texture.name = name;
    texture.width = width;
    texture.height = height;
    // The source size is twice the texture size. The load test below expects sourceWidth 6 for
    // width 3.
    texture.sourceWidth = width * 2;
    texture.sourceHeight = height * 2;
    texture.pixelFormat = format;
    texture.pixels.resize(static_cast<size_t>(width) * height * Assets::BytesPerPixel(format));
    // The bytes wrap modulo 256. With seed 1 they run 1, 8, 15, …, and i = 37 gives 260, stored as
    // 4. Neighbouring bytes differ, so a shifted row shows up in the comparison.
    for (size_t i = 0; i < texture.pixels.size(); ++i) texture.pixels[i] = static_cast<uint8_t>(seed + i * 7);
    return texture;
}

std::vector<uint8_t> ReadBack(uint32_t name, const Assets::TextureAsset& texture) {
    // The 64 spare bytes, filled with 0xEE, take whatever padding the read-back writes. The resize
    // then keeps only the expected count.
    std::vector<uint8_t> pixels(texture.pixels.size() + 64, 0xEE);
    glBindTexture(GL_TEXTURE_2D, name);
    // Alignment 1 packs the rows tightly, the same way texture.pixels is laid out.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, texture.pixelFormat, GL_UNSIGNED_BYTE, pixels.data());
    pixels.resize(texture.pixels.size());
    return pixels;
}

// The parameter is read from whichever texture is bound at the time.
GLint Parameter(GLenum which) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
    return value;
}

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.Ok()); }
    TestSupport::GlTestContext gl{64, 64};
    TestSupport::LogCapture log;
    TestSupport::TempFolder folder;
    Resources::TextureStore store;
};

// A width of 5 gives rows of 5 to 20 bytes, and all but the RGBA rows are not multiples of 4. The
// test then checks that the unpack alignment is back at its default of 4.
TEST_F(TextureTest, UploadKeepsEveryFormatsBytesWithOddRowLengths) {
    for (uint32_t format : {Assets::kGlRgb, Assets::kGlRgba, Assets::kGlAlpha, Assets::kGlLuminance,
                            Assets::kGlLuminanceAlpha}) {
        Assets::TextureAsset texture = MakeTexture("t", 5, 3, format);
        uint32_t name = Resources::UploadTexture(texture);
        ASSERT_NE(name, 0u) << format;
        EXPECT_EQ(ReadBack(name, texture), texture.pixels) << format;
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 4) << "unpack state is put back";
    }
}

// The upload must leave the new texture bound, with nearest filtering and the decal environment.
TEST_F(TextureTest, UploadSetsNearestFilteringAndDecal) {
    uint32_t name = Resources::UploadTexture(MakeTexture("t", 4, 4, Assets::kGlRgba));
    ASSERT_NE(name, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), name);
    EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(Parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_DECAL);
}

TEST_F(TextureTest, BindTextureRestoresNearestAndDecal) {
    uint32_t name = Resources::UploadTexture(MakeTexture("t", 4, 4, Assets::kGlRgb));
    ASSERT_NE(name, 0u);
    // The filters are changed on the texture itself and the environment is changed globally.
    // BindTexture must put both back when it binds.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);
    Resources::BindTexture(name);
    GLint bound = 0, env = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(static_cast<uint32_t>(bound), name);
    EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(Parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(env, GL_DECAL);
}

TEST_F(TextureTest, TexturedQuadShowsTexelsUnblended) {
    // A 2x2 texture stretched over the 64x64 window: nearest sampling and decal give four flat
    // quadrants in the texel colours whatever the vertex colour.
    Assets::TextureAsset texture = MakeTexture("t", 2, 2, Assets::kGlRgb);
    // The texel rows are red, green (bottom) then blue, yellow (top).
    texture.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};  // bottom row first
    uint32_t name = Resources::UploadTexture(texture);
    ASSERT_NE(name, 0u);
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    Resources::BindTexture(name);
    // With the decal environment the 0.2 grey does not darken the texels.
    glColor3f(0.2f, 0.2f, 0.2f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(0, 0);
    glTexCoord2f(1, 0), glVertex2f(1, 0);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glTexCoord2f(0, 1), glVertex2f(0, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    // Row 0 of the read-back is the window's top. For example, at(31, 32) is the left half of the
    // bottom half, which shows red.
    std::vector<unsigned char> pixels = gl.ReadBackBufferRgb();  // top-down
    auto at = [&](int x, int yFromTop) {
        const unsigned char* p = &pixels[(static_cast<size_t>(yFromTop) * 64 + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(0, 63), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(at(31, 32), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(at(32, 63), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(at(31, 31), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(at(63, 0), (std::vector<int>{255, 255, 0}));
}

TEST_F(TextureTest, EveryLoadOfAPathMakesANewTexture) {
    Assets::TextureAsset texture = MakeTexture("DSP", 3, 2, Assets::kGlRgba);
    TestSupport::MakeFolders(folder / "Data/tex");
    ASSERT_TRUE(WriteWholeFile(folder / "Data/tex/DSP.tex", Assets::EncodeTextureAsset(texture)));
    // The same path loaded twice must yield two distinct names and two records, with nothing
    // shared.
    int32_t first = store.LoadTexture(folder / "Data/tex/DSP.tex");
    int32_t second = store.LoadTexture(folder / "Data/tex/DSP.tex");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(store.Count(), 2u);
    Resources::Texture record;
    // The record for the second name carries the asset's stored name and sizes.
    ASSERT_TRUE(store.Find(static_cast<uint32_t>(second), &record));
    EXPECT_EQ(record.assetName, "DSP");
    EXPECT_EQ(record.width, 3u);
    EXPECT_EQ(record.height, 2u);
    EXPECT_EQ(record.sourceWidth, 6u);
    EXPECT_EQ(record.pixelFormat, Assets::kGlRgba);
    EXPECT_EQ(ReadBack(static_cast<uint32_t>(second), texture), texture.pixels);
    // Every load logs this info line with the full path.
    EXPECT_TRUE(ResourceTests::Logged(log, "info: Loading texture '" + (folder / "Data/tex/DSP.tex") + "'"));
}

TEST_F(TextureTest, RefusedTexturesGiveMinusOneWithTheirMessages) {
    TestSupport::MakeFolders(folder / "tex");
    // The file is named DSP, but the asset inside is named Other, so the name check rejects it.
    Assets::TextureAsset wrongName = MakeTexture("Other", 2, 2, Assets::kGlRgb);
    ASSERT_TRUE(WriteWholeFile(folder / "tex/DSP.tex", Assets::EncodeTextureAsset(wrongName)));
    struct Case {
        const char* why;
        std::string path;
        std::string reason;
    } cases[] = {
        {"stored name differs from the file's", folder / "tex/DSP.tex",
         "error: Error loading texture data " + (folder / "tex/DSP.tex")},
        {"no such file", folder / "tex/None.tex", "error: Can not open texture " + (folder / "tex/None.tex") + " for loading"},
    };
    for (const Case& c : cases) {
        log.Clear();
        ResetLogFolding();  // the same message again must not be folded away
        // Each refusal gives -1 and logs two lines: the specific reason, then a general failure
        // line naming the path.
        EXPECT_EQ(store.LoadTexture(c.path), -1) << c.why;
        EXPECT_TRUE(ResourceTests::Logged(log, c.reason)) << c.why;
        EXPECT_TRUE(ResourceTests::Logged(log, "error: ERROR: Texture loading failed: '" + c.path + "'")) << c.why;
    }
    // Failed loads add no records.
    EXPECT_EQ(store.Count(), 0u);
}

TEST_F(TextureTest, InconsistentRecordsAreNotUploaded) {
    Assets::TextureAsset shortPixels = MakeTexture("t", 4, 4, Assets::kGlRgba);
    // The pixel data is one byte short of 4×4×4.
    shortPixels.pixels.pop_back();
    Assets::TextureAsset badFormat = MakeTexture("t", 4, 4, Assets::kGlRgba);
    // This format value is not one of the known pixel formats.
    badFormat.pixelFormat = 0x1234;
    // A zero width gives an empty pixel buffer.
    Assets::TextureAsset empty = MakeTexture("t", 0, 4, Assets::kGlRgba);
    for (const auto* texture : {&shortPixels, &badFormat, &empty}) {
        // UploadTexture signals refusal with 0 and AddTexture with -1. The last two checks require
        // that nothing was stored and no GL error remains.
        EXPECT_EQ(Resources::UploadTexture(*texture), 0u);
        EXPECT_EQ(store.AddTexture(*texture, "x.tex"), -1);
    }
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
