#include "host/system/system.h"

#include <chrono>
#include <thread>

#include "host/config/config_data.h"
#include "host/system/version.h"
#include "platform/program_clock.h"
#include "shared/debug/debug.h"

bool System::Initialize() {
    if (!LoadSettings(&settings, shippedConfigPath)) {
        Log(kLogError, "System", "Failed to load settings config file.");
        return false;
    }
    tray.Start(kProductName);
    LoadPlugins();
    plugins.SimulationStep(0.0f);
    tray.RegisterCommand(kShutdownCommand, this, "Shutdown");
    return true;
}

void System::LoadPlugins(const std::string& folder) {
    plugins.Load(this, folder);
}

void System::Run() {
    while (running) {
        double frameStart = Platform::Now();
        simulationFps.Tick(frameStart);
        double now = Platform::Now();
        float dt = static_cast<float>(now - lastFrameTime);
        lastFrameTime = now;
        plugins.SimulationStep(dt);
        SleepOutFrame(frameStart);
    }
}

void System::SleepOutFrame(double frameStart) {
    if (settings.limitFPS <= 0) return;
    float budgetMs = 1000.0f / static_cast<float>(settings.limitFPS);
    float remainingMs = budgetMs - static_cast<float>((Platform::Now() - frameStart) * 1000.0);
    if (remainingMs > 0.0f) std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int64_t>(remainingMs)));
}

void System::Shutdown() {
    plugins.Unload();
    tray.Stop();
    if (!SaveSettings()) Log(kLogError, "System", "Failed to save settings config file.");
}

void System::OnTrayCommand(int32_t id) {
    if (id == kShutdownCommand) running = false;
}

std::shared_ptr<Font> System::GetFont(int32_t) {
    return nullptr;
}

int32_t System::LoadTexture(const std::string&) {
    return -1;
}

void System::BindTexture(uint32_t) {}

int32_t System::LoadSound(const std::string&, bool, bool) {
    return -1;
}

bool System::PlaySound(int32_t) {
    return false;
}

bool System::StopSound(int32_t) {
    return false;
}

bool System::GetData(int32_t id, void** out) {
    return plugins.GetData(id, out);
}

bool System::SetData(int32_t id, void* payload) {
    return plugins.SetData(id, payload);
}

IInput* System::GetInput() {
    return &input;
}

std::shared_ptr<Config::Class> System::GetSettings() {
    return Config::FindRegisteredClass("Settings");
}

IDebug* System::GetDebug() {
    return GetDebugSink();
}

void GenerateConfig(const std::string& path, const std::string& shippedConfigPath) {
    Settings settings;
    LoadSettings(&settings, shippedConfigPath);
    auto root = Config::FindRegisteredClass("Settings");
    if (!root) return;
    if (auto value = root->FindValue("navDataPathPrimary")) value->SetString(path);
    SaveSettings();
}
