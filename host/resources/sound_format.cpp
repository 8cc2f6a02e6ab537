// Wave format records to OpenAL buffer formats. The extensible form names its sample type in
// the first two bytes of its sub-format identifier.
#include "host/resources/sound_format.h"

#include <AL/al.h>
#include <AL/alext.h>

namespace Resources {

namespace {

uint16_t SampleType(const Assets::WaveFormat& format) {
    if (format.formatTag != Assets::kWaveFormatExtensible) return format.formatTag;
    // The first two sub-format bytes are combined little-endian: byte 0 is the low byte and byte 1
    // the high one.
    return static_cast<uint16_t>(format.subFormat[0] | (format.subFormat[1] << 8));
}

}  // namespace

int OpenAlFormatOf(const Assets::WaveFormat& format, bool floatSupported) {
    if (format.channels != 1 && format.channels != 2) return 0;
    // The frame size must equal channels times whole sample bytes. Stereo 16-bit needs a
    // blockAlign of 4, and a blockAlign of 3 gives 0.
    if (format.blockAlign != format.channels * (format.bitsPerSample / 8) || format.bitsPerSample % 8 != 0) return 0;
    if (format.samplesPerSec == 0) return 0;
    bool mono = format.channels == 1;
    switch (SampleType(format)) {
    case Assets::kWaveFormatPcm:
        if (format.bitsPerSample == 8) return mono ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8;
        if (format.bitsPerSample == 16) return mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        return 0;
    case Assets::kWaveFormatIeeeFloat:
        // 32-bit float is accepted only when the context reports AL_EXT_FLOAT32.
        if (format.bitsPerSample == 32 && floatSupported) return mono ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
        return 0;
    default:
        return 0;
    }
}

size_t WholeFrameBytes(const Assets::WaveFormat& format, size_t dataBytes) {
    // A blockAlign of 0 yields 0 bytes, which AddSound refuses. With blockAlign 6 and 20 bytes,
    // the result is 18.
    if (format.blockAlign == 0) return 0;
    return dataBytes - dataBytes % format.blockAlign;
}

}  // namespace Resources
