// Builders and the packer runner for the asset tests.
#include "tests/assets/asset_fixtures.h"

#include <fcntl.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "shared/assets/asset_writer.h"

namespace AssetTests {

// Pixels go row by row with x in the inner loop, so pixel (x, y) starts at byte (y * width + x) *
// 4, and each channel wraps modulo 256 through the cast; for example, pixel (1, 2) holds (1, 2, 3,
// 254). The source size is set equal to the size.
Assets::TextureAsset MakeTexture(const std::string& name, uint32_t width, uint32_t height) {
    Assets::TextureAsset texture;
    texture.name = name;
    texture.width = texture.sourceWidth = width;
    texture.height = texture.sourceHeight = height;
    texture.pixelFormat = Assets::kGlRgba;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            texture.pixels.push_back(static_cast<uint8_t>(x));
            texture.pixels.push_back(static_cast<uint8_t>(y));
            texture.pixels.push_back(static_cast<uint8_t>(x ^ y));
            texture.pixels.push_back(static_cast<uint8_t>(255 - x));
        }
    }
    return texture;
}

// The format fields agree with each other: one 16-bit channel gives blockAlign 2 and 22050 * 2 =
// 44100 bytes per second. Sample i is i * 97 truncated to 16 bits and stored low byte first, so
// data holds 2 * frames bytes; for i = 700 that is 67900 - 65536 = 2364 = 0x093C, stored as 0x3C,
// 0x09.
Assets::SoundAsset MakeSound(const std::string& name, uint32_t frames) {
    Assets::SoundAsset sound;
    sound.name = name;
    sound.format.formatTag = Assets::kWaveFormatPcm;
    sound.format.channels = 1;
    sound.format.samplesPerSec = 22050;
    sound.format.avgBytesPerSec = 44100;
    sound.format.blockAlign = 2;
    sound.format.bitsPerSample = 16;
    for (uint32_t i = 0; i < frames; ++i) {
        uint16_t sample = static_cast<uint16_t>(i * 97);
        sound.data.push_back(static_cast<uint8_t>(sample & 0xFF));
        sound.data.push_back(static_cast<uint8_t>(sample >> 8));
    }
    return sound;
}

// The first four bytes are fixed and the rest are i * 31 truncated to a byte, so for 64 bytes byte
// 4 is 124. The resize also trims the fixed four when fewer than four bytes are asked for, and 0
// gives an empty file.
Assets::FontAsset MakeFont(const std::string& name, size_t bytes) {
    Assets::FontAsset font;
    font.name = name;
    font.fontFile = {0x00, 0x01, 0x00, 0x00};  // TrueType version tag
    for (size_t i = font.fontFile.size(); i < bytes; ++i) font.fontFile.push_back(static_cast<uint8_t>(i * 31));
    font.fontFile.resize(bytes);
    return font;
}

Assets::WebPageAsset MakePage(const std::string& name, const std::string& body) {
    Assets::WebPageAsset page;
    page.name = name;
    page.filler = Assets::MakeWebPageFiller(name);
    page.body.assign(body.begin(), body.end());
    return page;
}

// The file is truncated, so an earlier file of that name is replaced; a failed open or a short
// write shows in the stream state after the write and raises runtime_error.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Reads to end of file; a file that cannot be opened raises nothing here.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The RIFF size counts every byte after its own field: "WAVE" (4), the fmt chunk header (8), its
// 16-byte body, the data chunk header (8) and the data. Ten frames of MakeSound (20 bytes) give
// 56. PutCounted writes the 4-byte length before the bytes, and that length becomes the data
// chunk's size field.
std::vector<uint8_t> MakeWavFile(const Assets::SoundAsset& sound) {
    Assets::AssetBuilder riff;  // used only for its little-endian field writers
    const Assets::WaveFormat& f = sound.format;
    riff.PutBytes("RIFF", 4);
    riff.PutU32(static_cast<uint32_t>(4 + 8 + 16 + 8 + sound.data.size()));
    riff.PutBytes("WAVE", 4);
    riff.PutBytes("fmt ", 4);
    riff.PutU32(16);
    riff.PutU16(f.formatTag);
    riff.PutU16(f.channels);
    riff.PutU32(f.samplesPerSec);
    riff.PutU32(f.avgBytesPerSec);
    riff.PutU16(f.blockAlign);
    riff.PutU16(f.bitsPerSample);
    riff.PutBytes("data", 4);
    riff.PutCounted(sound.data.data(), sound.data.size());
    return riff.Plain();
}

// The simplified libpng API needs the struct zeroed and its version set. A row stride of 0 means
// packed rows of width * 4 bytes, so the buffer must hold width * height * 4 bytes, first row on
// top.
void WritePng(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& topDownRgba) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, topDownRgba.data(), 0, nullptr))
        throw std::runtime_error("cannot write PNG " + path);
}

// The child's standard error goes into the pipe; its standard output is not captured. Returns -1
// when the pipe, the fork or waitpid fails, or when the child ends by a signal; if execv fails,
// the child exits with 127.
int RunPacker(const std::vector<std::string>& arguments, std::string* errors) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        // execv takes non-const char pointers, so the program path and every argument are held in
        // writable strings that live until execv runs.
        static std::string program = VARNEL_ASSET_PACKER;
        argv.push_back(&program[0]);
        std::vector<std::string> copies = arguments;
        for (std::string& a : copies) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // _exit leaves the test process's inherited atexit handlers and stdio buffers alone.
        _exit(127);
    }
    // The parent must close its write end, or read would never see end of file while the parent
    // still held it open.
    close(pipeEnds[1]);
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0) text.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    if (errors) *errors = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace AssetTests
