// The data/ folder the build generates: every file the program and its plug-ins ask for is
// there and reads back under the very path they use.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "shared/assets/asset_reader.h"

using Assets::AssetStatus;

namespace {

// Runs the checks from the build root, as the program runs from there.
class GeneratedData : public ::testing::Test {
protected:
    void SetUp() override {
        previous = getcwd(nullptr, 0);
        ASSERT_EQ(chdir(VARNEL_BUILD_ROOT), 0);
    }
    void TearDown() override {
        if (previous && chdir(previous) != 0) ADD_FAILURE() << "cannot return to " << previous;
        free(previous);
    }
    char* previous = nullptr;
};

}  // namespace

TEST_F(GeneratedData, FontsAreTrueTypeFiles) {
    for (const char* name : {"ORDA_Text", "ORDA_LCD", "Consolas"}) {
        SCOPED_TRACE(name);
        Assets::FontAsset font;
        ASSERT_EQ(Assets::LoadFontAsset(std::string("data/fonts/") + name + ".ttfx", &font), AssetStatus::kOk);
        ASSERT_GE(font.fontFile.size(), 4u);
        EXPECT_EQ(std::string(font.fontFile.begin(), font.fontFile.begin() + 4), std::string("\0\1\0\0", 4));
    }
}

TEST_F(GeneratedData, EveryTrafficAlertIsSpeech) {
    const char* paths[] = {
        "data\\SND\\Traffic.sndx", "data\\SND\\ClearConflict.sndx", "data\\SND\\Climb.sndx",
        "data\\SND\\ClimbCrossingClimb.sndx", "data\\SND\\MaintainVerticalSpeed.sndx",
        "data\\SND\\MaintainVerticalSpeedCrossing.sndx", "data\\SND\\IncreaseClimb.sndx",
        "data\\SND\\ClimbNow.sndx", "data\\SND\\AdjustVerticalSpeed.sndx",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        Assets::SoundAsset sound;
        ASSERT_EQ(Assets::LoadSoundAsset(path, &sound), AssetStatus::kOk);
        EXPECT_EQ(sound.format.formatTag, Assets::kWaveFormatPcm);
        EXPECT_EQ(sound.format.channels, 1);
        EXPECT_EQ(sound.format.bitsPerSample, 16);
        // At least half a second of sound, and not silence.
        EXPECT_GE(sound.data.size(), sound.format.avgBytesPerSec / 2);
        size_t loud = 0;
        for (size_t i = 0; i + 1 < sound.data.size(); i += 2) {
            int16_t sample = static_cast<int16_t>(sound.data[i] | (sound.data[i + 1] << 8));
            if (sample > 2000 || sample < -2000) ++loud;
        }
        EXPECT_GT(loud, 1000u);
    }
}

TEST_F(GeneratedData, PanelTexturesAreOpaqueRgba) {
    // The stored size is the one the texture list asks for, whatever the artwork's current size.
    std::ifstream list(VARNEL_TEXTURE_LIST);
    ASSERT_TRUE(list.good()) << VARNEL_TEXTURE_LIST;
    int listed = 0;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string name;
        uint32_t width = 0, height = 0;
        if (!(fields >> name) || name[0] == '#') continue;
        ASSERT_TRUE(fields >> width >> height) << line;
        ++listed;
        const std::string path = "Data/tex/" + name + ".tex";
        SCOPED_TRACE(path);
        Assets::TextureAsset texture;
        ASSERT_EQ(Assets::LoadTextureAsset(path, &texture), AssetStatus::kOk);
        EXPECT_EQ(texture.width, width);
        EXPECT_EQ(texture.height, height);
        EXPECT_EQ(texture.pixelFormat, Assets::kGlRgba);
        // Panels are opaque: the decal environment then shows the artwork's own colours.
        bool opaque = true;
        for (size_t i = 3; i < texture.pixels.size(); i += 4) opaque = opaque && texture.pixels[i] == 255;
        EXPECT_TRUE(opaque);
    }
    EXPECT_GT(listed, 0);
}

TEST_F(GeneratedData, InstructorPagesAreStored) {
    for (const char* path : {"data/html/index.htmlx", "data/html/default.htmlx"}) {
        SCOPED_TRACE(path);
        Assets::WebPageAsset page;
        ASSERT_EQ(Assets::LoadWebPageAsset(path, &page), AssetStatus::kOk);
        std::string body(page.body.begin(), page.body.end());
        EXPECT_EQ(body.rfind("<!DOCTYPE html>", 0), 0u);
    }
}
