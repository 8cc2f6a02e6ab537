// RIFF chunk walk for "fmt " and "data". Streaming writers leave the sizes unset, so a data chunk
// that claims more than the file holds is taken to the end of the file.
#include "tools/asset_packer/wav_source.h"

#include <algorithm>
#include <cstring>

namespace AssetPacker {

namespace {

// Little-endian reads; callers must have checked that 2 or 4 bytes remain.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Fills the format from a "fmt " chunk body of `size` bytes (16, 18 or 40).
bool ReadFormat(const uint8_t* body, size_t size, Assets::WaveFormat* f, std::string* error) {
    if (size < 16) {
        *error = "format chunk too short";
        return false;
    }
    f->formatTag = U16(body);
    f->channels = U16(body + 2);
    f->samplesPerSec = U32(body + 4);
    f->avgBytesPerSec = U32(body + 8);
    f->blockAlign = U16(body + 12);
    f->bitsPerSample = U16(body + 14);
    f->extraSize = 0;
    if (f->formatTag == Assets::kWaveFormatExtensible) {
        // An extensible format needs the whole 40-byte body and an extension size of at least
        // kWaveFormatExtensionSize; only that size is then recorded as extraSize.
        if (size < 40 || U16(body + 16) < Assets::kWaveFormatExtensionSize) {
            *error = "extensible format chunk too short";
            return false;
        }
        f->extraSize = Assets::kWaveFormatExtensionSize;
        f->validBitsPerSample = U16(body + 18);
        f->channelMask = U32(body + 20);
        std::memcpy(f->subFormat, body + 24, sizeof(f->subFormat));
    }
    // Only whole-byte samples with a matching block size pass: stereo 16-bit needs blockAlign 4,
    // mono 24-bit needs 3, and 12-bit samples are refused. This also keeps blockAlign above 0 for
    // the trimming in ParseWav.
    if (f->channels == 0 || f->bitsPerSample == 0 || f->bitsPerSample % 8 != 0 ||
        f->blockAlign != f->channels * (f->bitsPerSample / 8) || f->samplesPerSec == 0) {
        *error = "unsupported sample layout";
        return false;
    }
    return true;
}

}  // namespace

bool ParseWav(const std::vector<uint8_t>& file, Assets::SoundAsset* sound, std::string* error) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        *error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    // Chunks start after the 12-byte RIFF header; the loop runs while a full 8-byte chunk head
    // fits.
    size_t at = 12;
    while (at + 8 <= file.size()) {
        const uint8_t* chunk = file.data() + at;
        // Counts the bytes after this chunk's head.
        size_t available = file.size() - at - 8;
        size_t size = U32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // A format chunk whose size runs past the file is refused; a later format chunk
            // overwrites an earlier one.
            if (size > available || !ReadFormat(chunk + 8, size, &sound->format, error)) {
                if (error->empty()) *error = "format chunk truncated";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                *error = "data chunk before format chunk";
                return false;
            }
            // A data chunk that claims too much is cut to the file's end, then to whole frames:
            // with blockAlign 4, 1003 bytes become 1000.
            size = std::min(size, available);
            size -= size % sound->format.blockAlign;
            sound->data.assign(chunk + 8, chunk + 8 + size);
            // Parsing stops at the first data chunk; chunks after it are not read.
            return true;
        }
        // Any other chunk too large for the file ends the walk.
        if (size > available) break;
        // Counting the 8-byte head and the pad byte, a 7-byte chunk moves the walk on by 16.
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    *error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

}  // namespace AssetPacker
