// Sound records for the sound engine tests: tones with known lengths.
#pragma once

#include <cstdint>
#include <string>

#include "shared/assets/sound_asset.h"

namespace ResourceTests {

constexpr uint32_t kSampleRate = 22050;

/// Mono 16-bit PCM at kSampleRate: `frames` frames of a sine of `frequencyHz` at a quarter of
/// full scale.
Assets::SoundAsset MakeTone(const std::string& name, uint32_t frames, double frequencyHz);

}  // namespace ResourceTests
