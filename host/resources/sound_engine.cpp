// OpenAL Soft sources, one per sound, each with one static buffer of the whole data. A source is
// sounding while its state is AL_PLAYING; alSourcePlay on a playing source would rewind it, so
// the state is always tested first.
#include "host/resources/sound_engine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "host/resources/sound_format.h"
#include "shared/assets/asset_reader.h"
#include "shared/debug/debug.h"

namespace Resources {

namespace {

constexpr const char* kModule = "Sound";

// Casts the untyped device pointer stored in the engine back to the OpenAL type.
ALCdevice* Device(void* device) { return static_cast<ALCdevice*>(device); }

// Standard error sent to /dev/null for the object's life. Probing for a device makes the audio
// back-ends (ALSA above all) print screens of errors on a machine without a sound card; whether
// there is one is said once, in the log. Only for start-up, while no other thread writes there.
class QuietStandardError {
public:
    QuietStandardError() {
        // Flushes first, so output buffered before the redirect still reaches the real standard
        // error.
        fflush(stderr);
        saved = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // The redirect happens only when both the saved copy and /dev/null were opened. With no
        // saved copy, nothing could be restored later.
        if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        // Once dup2 has copied the /dev/null descriptor onto standard error, this extra descriptor
        // is no longer needed.
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        // Flushes while still redirected, so text the back-ends buffered during the quiet period
        // is discarded rather than printed after the restore.
        fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    // -1 means standard error was never redirected, so the destructor leaves it as is.
    int saved = -1;
};

// Device names of a double-NUL-terminated list.
std::vector<std::string> SplitList(const ALCchar* list) {
    std::vector<std::string> names;
    // A null list gives no names. Each name is followed by its NUL, and an empty name ends the
    // list: "a\0bb\0\0" gives {"a", "bb"}.
    while (list && *list) {
        names.emplace_back(list);
        list += names.back().size() + 1;
    }
    return names;
}

// Logs every output device and picks the system's default one; empty means "the default".
std::string ChooseDevice() {
    std::vector<std::string> names;
    std::string preferred;
    {
        QuietStandardError quiet;
        // With ALC_ENUMERATE_ALL_EXT, the full device list and its default are queried. Otherwise
        // the basic specifiers are used.
        bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
        names = SplitList(alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER));
        const ALCchar* fallback =
            alcGetString(nullptr, all ? ALC_DEFAULT_ALL_DEVICES_SPECIFIER : ALC_DEFAULT_DEVICE_SPECIFIER);
        preferred = fallback ? fallback : "";
    }
    // Logging happens after the quiet scope has ended. The first listed device that equals the
    // system default is chosen. With no match, the first listed device is used, and with no
    // devices at all the result is empty.
    std::string chosen;
    for (size_t i = 0; i < names.size(); ++i) {
        Log(kLogInfo, kModule, "%d : Device: %s", static_cast<int>(i), names[i].c_str());
        if (chosen.empty() && names[i] == preferred) {
            Log(kLogInfo, kModule, "Selected");
            chosen = names[i];
        }
    }
    if (chosen.empty() && !names.empty()) chosen = names[0];
    return chosen;
}

}  // namespace

bool SoundEngine::Start() {
    std::lock_guard<std::mutex> guard(lock);
    // Already started, so the device and context are kept and not reopened.
    if (device) return true;
    Log(kLogInfo, kModule, "Initializing OpenAL engine.");
    std::string name = ChooseDevice();
    ALCdevice* opened = nullptr;
    {
        QuietStandardError quiet;
        // An empty name opens the default device. If the chosen named device fails to open, the
        // default is tried once more.
        opened = alcOpenDevice(name.empty() ? nullptr : name.c_str());
        if (!opened && !name.empty()) opened = alcOpenDevice(nullptr);
    }
    if (!opened) {
        Log(kLogError, kModule, "Can not create OpenAL device.");
        Log(kLogWarning, kModule, "No sound device: the suite runs silent.");
        return false;
    }
    device = opened;
    loopback = false;
    // On failure, CreateContext has already closed the device and reset it to null, so the engine
    // counts as not started.
    if (!CreateContext(nullptr)) return false;
    ALCint frequency = 0;
    // The frequency is read only for the log line below.
    alcGetIntegerv(opened, ALC_FREQUENCY, 1, &frequency);
    const ALCchar* deviceName = alcGetString(opened, ALC_DEVICE_SPECIFIER);
    Log(kLogInfo, kModule, "Output device: %s, %d samples per second", deviceName ? deviceName : "", frequency);
    return true;
}

bool SoundEngine::StartLoopback(int sampleRate) {
    std::lock_guard<std::mutex> guard(lock);
    // With a device already open, the result says whether that device is a loopback one. A normal
    // device opened by Start gives false here.
    if (device) return loopback;
    Log(kLogInfo, kModule, "Initializing OpenAL engine.");
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* opened = nullptr;
    // The extension must be present and its entry point resolved. A null name opens the loopback
    // device with no particular back-end.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_TRUE && open) opened = open(nullptr);
    if (!opened) {
        Log(kLogError, kModule, "Can not create OpenAL device.");
        return false;
    }
    device = opened;
    loopback = true;
    // This zero-terminated list asks for stereo 32-bit float at `sampleRate`, the layout Render
    // writes into its buffer.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, 0};
    return CreateContext(attributes);
}

bool SoundEngine::CreateContext(const int* attributes) {
    // Both callers hold the lock, and `device` has just been set by them.
    ALCcontext* created = alcCreateContext(Device(device), attributes);
    if (!created || alcMakeContextCurrent(created) != ALC_TRUE) {
        if (created) alcDestroyContext(created);
        Log(kLogError, kModule, "Can not create OpenAL context.");
        // On failure the device is closed and reset to null, leaving the engine as if it had never
        // started.
        alcCloseDevice(Device(device));
        device = nullptr;
        return false;
    }
    context = created;
    // Asked after the context is made current, since al* queries act on the current context. This
    // decides whether 32-bit float sounds get a format in AddSound.
    floatSupported = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    return true;
}

bool SoundEngine::IsStarted() const {
    std::lock_guard<std::mutex> guard(lock);
    return context != nullptr;
}

int32_t SoundEngine::LoadSound(const std::string& path, bool flag, bool exclusive) {
    // The asset is decoded outside the lock. AddSound checks the context again under the lock,
    // because Release may run in between.
    if (!IsStarted()) return -1;
    Assets::SoundAsset asset;
    if (Assets::LoadSoundAsset(path, &asset) != Assets::AssetStatus::kOk) return -1;
    return AddSound(asset, flag, exclusive);
}

int32_t SoundEngine::AddSound(const Assets::SoundAsset& asset, bool flag, bool exclusive) {
    std::lock_guard<std::mutex> guard(lock);
    if (!context) return -1;
    const Assets::WaveFormat& format = asset.format;
    int alFormat = OpenAlFormatOf(format, floatSupported);
    // With blockAlign 4 and 1003 data bytes, this gives 1000: a partial last frame is dropped.
    size_t bytes = WholeFrameBytes(format, asset.data.size());
    // The limit is the ALsizei range, which alBufferData takes as its size. A block alignment of 0
    // also ends here, since it gives 0 bytes.
    if (alFormat == 0 || bytes == 0 || bytes > 0x7FFFFFFF) {
        Log(kLogError, kModule, "Can not create source voice.");
        return -1;
    }
    // Clears any pending error, so the checks below see only this call's errors.
    alGetError();
    Sound sound;
    sound.assetName = asset.name;
    sound.format = format;
    sound.flag = flag;
    sound.exclusive = exclusive;
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() == AL_NO_ERROR) {
        alBufferData(buffer, alFormat, asset.data.data(), static_cast<ALsizei>(bytes),
                     static_cast<ALsizei>(format.samplesPerSec));
        alGenSources(1, &source);
    }
    // One check covers alGenBuffers, alBufferData and alGenSources. Whatever was created is
    // deleted again.
    if (alGetError() != AL_NO_ERROR || source == 0) {
        if (source) alDeleteSources(1, &source);
        if (buffer) alDeleteBuffers(1, &buffer);
        Log(kLogError, kModule, "Can not create source voice.");
        return -1;
    }
    // Alerts sound at the listener, not from a place in the scene.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // No looping: a sound plays its buffer once and then stops.
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        alDeleteBuffers(1, &buffer);
        Log(kLogError, kModule, "Can not create source voice.");
        return -1;
    }
    sound.source = source;
    sound.buffer = buffer;
    Log(kLogInfo, kModule, "Loading done (format: %d ch, %d cbs, %d sps, %d bps). ", format.channels,
        format.extraSize, static_cast<int>(format.samplesPerSec), format.bitsPerSample);
    sounds.push_back(std::move(sound));
    // The index is the sound's position in the list. Sounds are only appended, so indices stay
    // valid until Release clears the list.
    return static_cast<int32_t>(sounds.size() - 1);
}

bool SoundEngine::Sounding(const Sound& sound) const {
    ALint state = AL_STOPPED;
    // If the query fails, `state` keeps AL_STOPPED. A paused or stopped source also counts as not
    // sounding.
    alGetSourcei(sound.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool SoundEngine::PlaySound(int32_t index) {
    std::lock_guard<std::mutex> guard(lock);
    if (!context || index < 0 || static_cast<size_t>(index) >= sounds.size()) return false;
    Sound& sound = sounds[static_cast<size_t>(index)];
    if (sound.exclusive) {
        // The loop includes this sound itself. An exclusive sound that is still sounding therefore
        // gets false here, before the keep-going case below.
        for (const Sound& other : sounds)
            if (other.exclusive && Sounding(other)) return false;
    }
    // Still sounding: it goes on from where it is.
    if (Sounding(sound)) {
        sound.started = true;
        return true;
    }
    // Clears any stale error, so the check after alSourcePlay reports only that call.
    alGetError();
    alSourcePlay(sound.source);
    if (alGetError() != AL_NO_ERROR) {
        Log(kLogError, kModule, "Can not start sound.");
        return false;
    }
    sound.started = true;
    return true;
}

bool SoundEngine::StopSound(int32_t index) {
    std::lock_guard<std::mutex> guard(lock);
    if (!context || index < 0 || static_cast<size_t>(index) >= sounds.size()) return false;
    alGetError();
    // Stopping a source that is already stopped is not an error. It returns true.
    alSourceStop(sounds[static_cast<size_t>(index)].source);
    if (alGetError() != AL_NO_ERROR) {
        Log(kLogError, kModule, "Can not stop sound.");
        return false;
    }
    return true;
}

bool SoundEngine::IsSounding(int32_t index) {
    std::lock_guard<std::mutex> guard(lock);
    if (!context || index < 0 || static_cast<size_t>(index) >= sounds.size()) return false;
    return Sounding(sounds[static_cast<size_t>(index)]);
}

size_t SoundEngine::Count() const {
    std::lock_guard<std::mutex> guard(lock);
    return sounds.size();
}

bool SoundEngine::Render(float* interleaved, int frames) {
    std::lock_guard<std::mutex> guard(lock);
    // Only a loopback device can be rendered. Zero frames is accepted, and `interleaved` must hold
    // frames * 2 floats.
    if (!context || !loopback || frames < 0) return false;
    // The entry point is looked up on each call. It is not kept between calls.
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(Device(device), "alcRenderSamplesSOFT"));
    if (!render) return false;
    render(Device(device), interleaved, frames);
    return true;
}

void SoundEngine::Release() {
    std::lock_guard<std::mutex> guard(lock);
    if (context) {
        for (Sound& sound : sounds) {
            alSourceStop(sound.source);
            // Detaches the buffer from the source first, because OpenAL refuses to delete a buffer
            // that is still attached.
            alSourcei(sound.source, AL_BUFFER, 0);
            alDeleteSources(1, &sound.source);
            alDeleteBuffers(1, &sound.buffer);
        }
        // Releases the context from being current before destroying it.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context));
        context = nullptr;
    }
    // Runs even without a context, and a second call finds nothing left to release. The destructor
    // calls this too.
    sounds.clear();
    if (device) alcCloseDevice(Device(device));
    device = nullptr;
    loopback = false;
}

}  // namespace Resources
