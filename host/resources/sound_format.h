// Which OpenAL buffer format plays a stored wave format record, and how many of its data bytes
// make whole frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/assets/sound_asset.h"

namespace Resources {

/// The OpenAL format (AL_FORMAT_MONO16 and the like) for plain or extensible PCM of 8 or 16 bits
/// and, when `floatSupported`, 32-bit IEEE float; mono or stereo. 0 for anything else, or when
/// block alignment and channel count disagree with the sample size.
int OpenAlFormatOf(const Assets::WaveFormat& format, bool floatSupported);

/// The largest multiple of the frame size not above `dataBytes`.
size_t WholeFrameBytes(const Assets::WaveFormat& format, size_t dataBytes);

}  // namespace Resources
