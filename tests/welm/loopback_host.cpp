// The loopback test host.
#include "tests/welm/loopback_host.h"

#include "host/config/config_data.h"
#include "shared/debug/debug.h"

namespace WelmTest {

LoopbackHost::LoopbackHost() {
    engine.StartLoopback(kSampleRate);
}

LoopbackHost::~LoopbackHost() {
    // Plug-ins are unloaded before the engine is released, the same order the member declarations
    // give on destruction.
    plugins.Unload();
    engine.Release();
}

std::vector<float> LoopbackHost::Listen(int frames) {
    std::vector<float> stereo(static_cast<size_t>(frames) * 2, 0.0f);
    engine.Render(stereo.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    // The engine renders interleaved stereo, two floats per frame; only the even indices, the left
    // channel, are kept, so 4 frames read stereo[0], [2], [4] and [6].
    for (int i = 0; i < frames; ++i) left[i] = stereo[2 * static_cast<size_t>(i)];
    return left;
}

int32_t LoopbackHost::LoadSound(const std::string& name, bool flag, bool exclusive) {
    int32_t index = engine.LoadSound(name, flag, exclusive);
    loaded.push_back({name, flag, exclusive, index});
    return index;
}

bool LoopbackHost::PlaySound(int32_t sound) {
    // A negative index is refused without asking the engine, and every call is recorded with its
    // answer, refused or not.
    bool accepted = sound >= 0 && engine.PlaySound(sound);
    played.push_back({sound, accepted});
    return accepted;
}

std::shared_ptr<Config::Class> LoopbackHost::GetSettings() {
    return Config::FindRegisteredClass("Settings");
}

IDebug* LoopbackHost::GetDebug() {
    return GetDebugSink();
}

}  // namespace WelmTest
