// The host: brings up settings, plug-ins and (later) windows, runs the simulation loop on the
// main thread, and shuts everything down in order. It is the ISystem every plug-in receives.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/plugins/plugin_list.h"
#include "host/resources/font_set.h"
#include "host/resources/sound_engine.h"
#include "host/resources/texture_store.h"
#include "host/settings/settings.h"
#include "host/system/duration_statistics.h"
#include "host/system/fps_counter.h"
#include "host/system/input.h"
#include "host/system/step_schedule.h"
#include "host/system/tray_icon.h"
#include "host/window/window_view_service.h"
#include "varnel/i_system.h"

namespace Host {
class Window;
}

class System : public ISystem, public ISystemTrayCallback {
public:
    /// Tray command id of "Shutdown".
    static constexpr int32_t kShutdownCommand = 258;

    System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    virtual ~System();

    /// Settings, tray, plug-ins and the first simulation step (dt 0). False when it failed.
    bool Initialize();
    /// The simulation loop; returns when running is cleared.
    void Run();
    /// Unloads the plug-ins, stops the tray and saves Config.txt.
    void Shutdown();

    /// Loads the plug-ins of a folder with this system as their ISystem.
    void LoadPlugins(const std::string& folder = "Plugins");
    /// One simulation frame of every plug-in.
    void SimulationStep(float dt) { plugins.SimulationStep(dt); }

    // ISystem
    std::shared_ptr<Font> GetFont(int32_t index) override;
    int32_t LoadTexture(const std::string& name) override;
    void BindTexture(uint32_t texture) override;
    int32_t LoadSound(const std::string& name, bool flag, bool exclusive) override;
    bool PlaySound(int32_t sound) override;
    bool StopSound(int32_t sound) override;
    bool GetData(int32_t id, void** out) override;
    bool SetData(int32_t id, void* payload) override;
    IInput* GetInput() override;
    std::shared_ptr<Config::Class> GetSettings() override;
    IDebug* GetDebug() override;

    // ISystemTrayCallback
    void OnTrayCommand(int32_t id) override;

    /// Primary render thread, context current: makes the fonts.
    void InitializeGraphics(bool noMultisample);
    /// Render thread after a drawn frame: writes the back buffer as a PNG.
    void WriteScreenshot(const std::string& path, int width, int height);
    /// Render thread leaving: deletes the fonts' lists while a context of the share group is current.
    void ReleaseGraphics();
    /// Simulation frames per second, for the frame-rate overlay.
    float SimulationFps() const { return simulationFpsValue; }
    /// Print Screen and F1, once per simulation frame.
    void HandleHotKeys();
    std::vector<std::shared_ptr<Host::Window>>& Windows() { return windows; }

    bool IsRunning() const { return running; }
    void RequestStop() { running = false; }
    const Settings& GetHostSettings() const { return settings; }
    Plugins::PluginList& GetPlugins() { return plugins; }
    Input& GetHostInput() { return input; }

    /// Where Config.txt is read from when the user folder has none.
    std::string shippedConfigPath = "Config.txt";
    /// The folder the plug-ins are loaded from.
    std::string pluginFolder = "Plugins";

private:
    void SleepOutFrame(double frameStart);
    void CreateWindows();
    void StartRendering();
    void EndWindows();
    void StepDisplayConfiguration();
    void LogStepTimes();

    // Declared before the plug-ins: a plug-in may hold fonts until it is unloaded.
    Resources::FontSet fonts;
    Resources::TextureStore textures;
    Resources::SoundEngine sounds;
    bool soundStarted = false;
    Plugins::PluginList plugins;
    TrayIcon tray;
    Input input;
    Settings settings;
    std::atomic<bool> running{true};
    double lastFrameTime = 0.0;
    FpsCounter simulationFps;
    double runStartTime = 0.0;
    DurationStatistics stepTimes;
    StepSchedule stepSchedule;
    // Steps counted in the figures, and the span of their starts, for the achieved rate.
    double firstCountedStep = 0.0;
    double lastCountedStep = 0.0;
    std::atomic<float> simulationFpsValue{0.0f};
    std::vector<std::shared_ptr<Host::Window>> windows;
    Host::WindowViewService windowView;
    bool configuring = false;
    size_t configWindow = 0;
    size_t configDisplay = 0;
};

/// The -generateConfig run: sets navDataPathPrimary to path and saves Config.txt. False when
/// the path cannot be stored (logged) or the save failed.
bool GenerateConfig(const std::string& path, const std::string& shippedConfigPath = "Config.txt");
