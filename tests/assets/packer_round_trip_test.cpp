// The packer program against the readers: every kind packed from its source format reads back
// with the same contents, under the path the program will use; bad inputs give no file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shared/assets/asset_reader.h"
#include "tests/assets/asset_fixtures.h"
#include "tests/support/temp_folder.h"

using Assets::AssetStatus;
using TestSupport::TempFolder;

TEST(PackerRoundTrip, TextureFromPngIsStoredBottomRowFirst) {
    TempFolder folder;
    const uint32_t width = 5, height = 3;
    std::vector<uint8_t> topDown;
    // Red grows with x and green with y, so every row differs: row 0 has green 100 and row 2 has
    // green 102.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) topDown.insert(topDown.end(), {uint8_t(10 * x), uint8_t(100 + y), 7, 200});
    AssetTests::WritePng(folder / "DSP.png", width, height, topDown);
    TestSupport::MakeFolders(folder / "data/tex");
    // The packer writes to data/tex, but the load below asks for Data/tex, so the reader has to
    // find the file whatever the capitals.
    ASSERT_EQ(AssetTests::RunPacker({"texture", folder / "DSP.png", folder / "data/tex/DSP.tex"}), 0);

    Assets::TextureAsset texture;
    ASSERT_EQ(Assets::LoadTextureAsset(folder / "Data/tex/DSP.tex", &texture), AssetStatus::kOk);
    // The stored name is the output file's name without its folder or extension.
    EXPECT_EQ(texture.name, "DSP");
    EXPECT_EQ(texture.width, width);
    EXPECT_EQ(texture.height, height);
    // The source size kept in the file is the PNG's own size, which here equals the stored width
    // and height.
    EXPECT_EQ(texture.sourceWidth, width);
    EXPECT_EQ(texture.sourceHeight, height);
    EXPECT_EQ(texture.pixelFormat, Assets::kGlRgba);
    ASSERT_EQ(texture.pixels.size(), topDown.size());
    // One row is 5 pixels of 4 bytes, 20 bytes in all.
    const size_t row = width * 4;
    for (uint32_t y = 0; y < height; ++y) {
        SCOPED_TRACE(y);
        std::vector<uint8_t> stored(texture.pixels.begin() + y * row, texture.pixels.begin() + (y + 1) * row);
        // Stored row y must match source row height - 1 - y: stored row 0 holds bytes 40 to 59 of
        // topDown, which is the PNG's last row.
        std::vector<uint8_t> source(topDown.begin() + (height - 1 - y) * row, topDown.begin() + (height - y) * row);
        EXPECT_EQ(stored, source);
    }
}

TEST(PackerRoundTrip, SoundFromWavKeepsFormatAndSamples) {
    TempFolder folder;
    Assets::SoundAsset source = AssetTests::MakeSound("", 300);
    std::vector<uint8_t> wav = AssetTests::MakeWavFile(source);
    AssetTests::WriteBytes(folder / "in.wav", wav);
    TestSupport::MakeFolders(folder / "data/SND");
    // The output file name, ClearConflict, becomes the stored name; the load below builds its path
    // with backslashes, which must act as separators.
    ASSERT_EQ(AssetTests::RunPacker({"sound", folder / "in.wav", folder / "data/SND/ClearConflict.sndx"}), 0);

    Assets::SoundAsset sound;
    ASSERT_EQ(Assets::LoadSoundAsset(folder.Path() + "\\data\\SND\\ClearConflict.sndx", &sound), AssetStatus::kOk);
    EXPECT_EQ(sound.name, "ClearConflict");
    EXPECT_EQ(sound.format.formatTag, Assets::kWaveFormatPcm);
    EXPECT_EQ(sound.format.channels, 1);
    EXPECT_EQ(sound.format.samplesPerSec, 22050u);
    // Mono 16-bit at 22050 samples a second: 22050 × 2 bytes gives 44100 bytes a second and a
    // block of 2.
    EXPECT_EQ(sound.format.avgBytesPerSec, 44100u);
    EXPECT_EQ(sound.format.blockAlign, 2);
    EXPECT_EQ(sound.format.bitsPerSample, 16);
    EXPECT_EQ(sound.format.extraSize, 0);
    EXPECT_EQ(sound.data, source.data);
}

TEST(PackerRoundTrip, WavWithExtraChunksAndAStreamingDataSize) {
    // Streaming writers leave 0xFFFFFFFF as the data size; an odd-sized chunk carries a pad byte.
    Assets::SoundAsset source = AssetTests::MakeSound("", 50);
    std::vector<uint8_t> wav = AssetTests::MakeWavFile(source);
    // The data chunk starts after the 12-byte RIFF header, the 8-byte fmt chunk header and its
    // 16-byte body, at offset 36.
    const size_t dataChunk = 12 + 8 + 16;
    // A LIST chunk of size 3 is odd, so its body 'abc' is followed by a pad byte, making 12 bytes
    // in all.
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    wav.insert(wav.begin() + dataChunk, list.begin(), list.end());
    // With LIST inserted, the data chunk moves to offset 48, and its size field at 52 to 55 is set
    // to 0xFF in each byte.
    for (size_t i = 0; i < 4; ++i) wav[dataChunk + list.size() + 4 + i] = 0xFF;
    wav.push_back(0x55);  // half a frame at the end is dropped
    TempFolder folder;
    AssetTests::WriteBytes(folder / "in.wav", wav);
    ASSERT_EQ(AssetTests::RunPacker({"sound", folder / "in.wav", folder / "Climb.sndx"}), 0);
    Assets::SoundAsset sound;
    ASSERT_EQ(Assets::LoadSoundAsset(folder / "Climb.sndx", &sound), AssetStatus::kOk);
    // Although the size field claims 0xFFFFFFFF, the samples must end where the file ends, with
    // the odd trailing byte left out.
    EXPECT_EQ(sound.data, source.data);
}

TEST(PackerRoundTrip, FontBytesAreKeptWhole) {
    TempFolder folder;
    Assets::FontAsset source = AssetTests::MakeFont("", 5000);
    AssetTests::WriteBytes(folder / "face.ttf", source.fontFile);
    // The 5000-byte font file must come back unchanged, under the name of the output file.
    ASSERT_EQ(AssetTests::RunPacker({"font", folder / "face.ttf", folder / "ORDA_Text.ttfx"}), 0);
    Assets::FontAsset font;
    ASSERT_EQ(Assets::LoadFontAsset(folder / "ORDA_Text.ttfx", &font), AssetStatus::kOk);
    EXPECT_EQ(font.name, "ORDA_Text");
    EXPECT_EQ(font.fontFile, source.fontFile);
}

TEST(PackerRoundTrip, PagesAreStoredUnderTheirNameWithX) {
    struct Case {
        const char* source;
        const char* stored;
        const char* name;
        const char* body;
    };
    const Case cases[] = {
        {"index.html", "data/html/index.htmlx", "data/html/index", "<html><body>Index</body></html>\n"},
        {"map.svg", "data/html/map.svgx", "data/html/map", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
        {"empty.html", "data/html/empty.htmlx", "data/html/empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TempFolder folder;
        TestSupport::WriteTextFile(folder / c.source, c.body);
        TestSupport::MakeFolders(folder / "data/html");
        // --name gives the stored name, which, as each case's columns show, is the stored path
        // without its extension.
        ASSERT_EQ(AssetTests::RunPacker({"page", folder / c.source, folder / c.stored, "--name", c.name}), 0);
        // The server loads by the relative path; the stored name is that path without extension.
        char* previous = getcwd(nullptr, 0);
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        Assets::WebPageAsset page;
        AssetStatus status = Assets::LoadWebPageAsset(c.stored, &page);
        ASSERT_EQ(chdir(previous), 0);
        free(previous);
        ASSERT_EQ(status, AssetStatus::kOk);
        EXPECT_EQ(page.name, c.name);
        // The empty page must come back as an empty body, not as a failure.
        EXPECT_EQ(std::string(page.body.begin(), page.body.end()), c.body);
        EXPECT_GE(page.filler.size(), 10u);
        EXPECT_LE(page.filler.size(), 25u);
    }
}

TEST(PackerRoundTrip, BadInputsFailAndWriteNothing) {
    TempFolder folder;
    TestSupport::WriteTextFile(folder / "notpng.png", "plain text");
    TestSupport::WriteTextFile(folder / "notwav.wav", "RIFF....WAVEjunk");
    TestSupport::WriteTextFile(folder / "empty.ttf", "");
    TestSupport::WriteTextFile(folder / "page.html", "<html/>");
    struct Case {
        const char* why;
        std::vector<std::string> arguments;
        int exitCode;
    };
    // Only the page without --name expects exit code 2; every other refusal expects 1, including a
    // name holding a backslash and a --name of B for output A.ttfx.
    const Case cases[] = {
        {"not a PNG", {"texture", folder / "notpng.png", folder / "A.tex"}, 1},
        {"a WAV without chunks", {"sound", folder / "notwav.wav", folder / "A.sndx"}, 1},
        {"an empty font", {"font", folder / "empty.ttf", folder / "A.ttfx"}, 1},
        {"a missing input", {"font", folder / "missing.ttf", folder / "A.ttfx"}, 1},
        {"a page without its name", {"page", folder / "page.html", folder / "A.htmlx"}, 2},
        {"a page name no stored path can carry", {"page", folder / "page.html", folder / "A.htmlx", "--name", "web\\index"}, 1},
        {"a name that is not the output's", {"font", folder / "page.html", folder / "A.ttfx", "--name", "B"}, 1},
        {"an unknown kind", {"model", folder / "page.html", folder / "A.mdl"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string errors;
        EXPECT_EQ(AssetTests::RunPacker(c.arguments, &errors), c.exitCode);
        // Each refusal must write something to the error output.
        EXPECT_FALSE(errors.empty());
        // In every case the output path is the third argument, and no file may be left there.
        EXPECT_FALSE(TestSupport::FileExists(c.arguments[2]));
    }
}
