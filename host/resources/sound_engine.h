// The host's sounds on OpenAL Soft: the engine (device and context), sounds loaded from decoded
// sound assets, and playback with the exclusive and no-restart rules. A loopback mode renders
// into memory instead of a sound card, for tests.
// Every call may come from any thread; one lock keeps the sound list and the rules consistent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "shared/assets/sound_asset.h"

namespace Resources {

struct Sound {
    std::string assetName;
    uint32_t source = 0;  // OpenAL source name
    uint32_t buffer = 0;  // OpenAL buffer holding the whole sample data
    Assets::WaveFormat format;
    bool started = false;
    bool flag = false;  // given at loading, not used
    bool exclusive = false;
};

class SoundEngine {
public:
    SoundEngine() = default;
    ~SoundEngine() { Release(); }
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    /// Opens the default output device (the devices are listed in the log) and its context.
    /// False, logged, when there is none (no sound card): the host then runs without sound.
    bool Start();
    /// Opens a loopback device producing stereo 32-bit float at `sampleRate`, rendered only by
    /// Render(). False when OpenAL lacks ALC_SOFT_loopback.
    bool StartLoopback(int sampleRate);
    bool IsStarted() const;

    /// Loads a sound asset. The sound index, or -1 (no engine, asset refused, format unplayable).
    int32_t LoadSound(const std::string& path, bool flag, bool exclusive);
    /// Adds an already decoded sound. Logs "Loading done (...)" or "Can not create source voice.".
    int32_t AddSound(const Assets::SoundAsset& asset, bool flag, bool exclusive);

    /// Starts a sound from its beginning unless it is still sounding (then it goes on, true).
    /// An exclusive sound is refused (false) while any exclusive sound is sounding.
    bool PlaySound(int32_t index);
    /// Stops a sound. False for a bad index, without an engine, or when OpenAL refuses.
    bool StopSound(int32_t index);
    /// True while the sound is audible.
    bool IsSounding(int32_t index);
    size_t Count() const;

    /// Loopback mode only: mixes the next `frames` stereo frames into `interleaved`.
    bool Render(float* interleaved, int frames);

    /// Deletes every sound and closes the device. Indices are invalid afterwards.
    void Release();

private:
    bool CreateContext(const int* attributes);
    bool Sounding(const Sound& sound) const;

    mutable std::mutex lock;
    void* device = nullptr;   // ALCdevice
    void* context = nullptr;  // ALCcontext
    bool loopback = false;
    bool floatSupported = false;
    std::vector<Sound> sounds;
};

}  // namespace Resources
