// A host for the plug-in tests made of the host's own plug-in list and sound engine, the engine
// mixing into memory: a test decides when time passes for the sounds, and hears what played.
// It also notes every LoadSound and PlaySound call with its answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/plugins/plugin_list.h"
#include "host/resources/sound_engine.h"
#include "tests/support/null_system.h"
#include "varnel/i_system.h"

namespace WelmTest {

class LoopbackHost final : public TestSupport::NullSystem {
public:
    static constexpr int kSampleRate = 22050;

    struct Loaded {
        std::string path;
        bool flag;
        bool exclusive;
        int32_t index;
    };
    struct Played {
        int32_t sound;
        bool accepted;
    };

    LoopbackHost();
    ~LoopbackHost();

    bool Started() const { return engine.IsStarted(); }
    void Load(const std::string& folder) { plugins.Load(this, folder); }
    void Step() { plugins.SimulationStep(0.01f); }
    /// The left channel of the next `frames` frames of output.
    std::vector<float> Listen(int frames);
    bool IsSounding(int32_t sound) { return engine.IsSounding(sound); }
    Plugins::PluginList& Plugins() { return plugins; }

    int32_t LoadSound(const std::string& name, bool flag, bool exclusive) override;
    bool PlaySound(int32_t sound) override;
    bool StopSound(int32_t sound) override { return sound >= 0 && engine.StopSound(sound); }
    bool GetData(int32_t id, void** out) override { return plugins.GetData(id, out); }
    bool SetData(int32_t id, void* payload) override { return plugins.SetData(id, payload); }
    std::shared_ptr<Config::Class> GetSettings() override;
    IDebug* GetDebug() override;

    std::vector<Loaded> loaded;
    std::vector<Played> played;

private:
    // Declared first, released last: plug-ins hold sound indices until they are unloaded.
    Resources::SoundEngine engine;
    Plugins::PluginList plugins;
};

}  // namespace WelmTest
