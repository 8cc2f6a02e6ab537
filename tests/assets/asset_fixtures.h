// Small builders shared by the asset tests: records with recognisable contents, files on disk,
// and a runner for the packer program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/assets/font_asset.h"
#include "shared/assets/sound_asset.h"
#include "shared/assets/texture_asset.h"
#include "shared/assets/web_page_asset.h"

namespace AssetTests {

/// A width x height RGBA texture whose pixel (x, y) holds (x, y, x ^ y, 255 - x).
Assets::TextureAsset MakeTexture(const std::string& name, uint32_t width, uint32_t height);
/// Mono 16-bit PCM at 22050 Hz with `frames` frames of a ramp.
Assets::SoundAsset MakeSound(const std::string& name, uint32_t frames);
Assets::FontAsset MakeFont(const std::string& name, size_t bytes);
Assets::WebPageAsset MakePage(const std::string& name, const std::string& body);

/// Writes raw bytes as a file, creating nothing but the file.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

/// A RIFF/WAVE file of the sound's format and data (plain PCM format chunk).
std::vector<uint8_t> MakeWavFile(const Assets::SoundAsset& sound);
/// Writes an RGBA PNG whose rows are the texture's rows in top-down order.
void WritePng(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& topDownRgba);

/// Runs the packer with these arguments; its exit code (-1 if it could not run). Its standard
/// error is kept in *errors when given.
int RunPacker(const std::vector<std::string>& arguments, std::string* errors = nullptr);

}  // namespace AssetTests
