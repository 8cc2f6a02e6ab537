/*
 * Initialize loads the settings, checks the X display, and starts sound, the tray and the
 * plug-ins. It then runs one step with dt 0, opens the windows and releases their render threads
 * in phases. Run steps the plug-ins on the main thread until the tray thread or RequestStop clears
 * running, and paces the steps with the fixed schedule. The settings are shared by loading, the F1
 * layout editing and the final save. Shutdown ends the windows, logs the step figures, unloads the
 * plug-ins and saves Config.txt.
 */
#include "host/system/system.h"

#include <chrono>
#include <thread>

#include "host/config/config_data.h"
#include "host/resources/screenshot.h"
#include "host/window/glx_surface.h"
#include "host/window/window.h"
#include "host/window/x_connection.h"
#include "host/system/version.h"
#include "platform/program_clock.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"

namespace {

// Steps of the first seconds (plug-ins starting, windows opening) stay out of the figures.
constexpr double kStartupSeconds = 3.0;

}  // namespace

System::System() = default;

System::~System() {
    EndWindows();
}

bool System::Initialize() {
    if (!LoadSettings(&settings, shippedConfigPath)) {
        Log(kLogError, "System", "Failed to load settings config file.");
        return false;
    }
    // Without an X server the cockpit would run with no window at all: stop before anything starts.
    std::string displayName;
    // The display is checked only when windows are configured, so a Config.txt with no windows
    // runs without an X server.
    if (!settings.windows.empty() && !XConnection::CanOpenDisplay(&displayName)) {
        Log(kLogError, "Window", "Can not open X display '%s': set DISPLAY to a running X server.", displayName.c_str());
        return false;
    }
    // Without a sound card the cockpit runs silent instead of not at all.
    if (settings.sound) soundStarted = sounds.Start();
    tray.Start(kProductName);
    LoadPlugins(pluginFolder);
    plugins.SimulationStep(0.0f);
    // Registered after Start: the tray thread leaves SIGINT and SIGTERM pending until a command
    // exists, so an early signal still shuts down once this runs.
    tray.RegisterCommand(kShutdownCommand, this, "Shutdown");
    CreateWindows();
    StartRendering();
    return true;
}

void System::CreateWindows() {
    if (settings.windows.empty()) return;
    // Every render thread has its own X connection.
    GlxSurface::InitThreads();
    for (const WindowEntry& entry : settings.windows) {
        // A window is told it is first while the list is still empty, so if the first entry fails
        // to start, the next one is told the same. A window whose thread does not start is neither
        // kept nor added to windowView.
        auto window = std::make_shared<Host::Window>(this, entry, windows.empty());
        Host::Window* primary = windows.empty() ? nullptr : windows.front().get();
        if (!window->StartThread(primary)) continue;
        windows.push_back(window);
        windowView.Add(window->Name(), window->Tap());
    }
}

void System::StartRendering() {
    if (windows.empty()) return;
    // Polls every 10 ms until done returns true, with no time limit.
    auto waitUntil = [](const auto& done) {
        while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    // Every render thread must report Created before any enters kInitialize. kRender waits until
    // the front window, if primary, reports GraphicsReady, the point after InitializeGraphics has
    // made the fonts.
    for (const auto& window : windows) waitUntil([&] { return window->Created(); });
    for (const auto& window : windows) window->Release(Host::Window::Phase::kInitialize);
    Host::Window* primary = windows.front().get();
    if (primary->IsPrimary()) waitUntil([&] { return primary->GraphicsReady(); });
    for (const auto& window : windows) {
        Log(kLogInfo, "Window", "Starting rendering for window");
        window->Release(Host::Window::Phase::kRender);
    }
}

void System::EndWindows() {
    // The view is emptied first, so window queries from plug-ins stop reaching the windows' taps
    // before those windows end.
    windowView.Clear();
    // Each render thread ends before the next is told to; X connections close only afterwards.
    for (const auto& window : windows) {
        window->End();
        const DurationStatistics& frames = window->FrameTimes();
        Log(kLogInfo, "Window", "Window '%s': %d frames, frame time median %.1f ms, 95th percentile %.1f ms",
            window->Name().c_str(), static_cast<int>(frames.Count()), frames.PercentileMs(0.5),
            frames.PercentileMs(0.95));
    }
    // EndWindows runs from Run, Shutdown and the destructor; once the list is cleared, the later
    // calls only clear the view again.
    windows.clear();
}

void System::LogStepTimes() {
    Log(kLogInfo, "System", "Simulation step: median %.2f ms, 95th percentile %.2f ms", stepTimes.PercentileMs(0.5),
        stepTimes.PercentileMs(0.95));
    // The step's own time can not show a loop that wakes late; its rate does.
    const double span = lastCountedStep - firstCountedStep;
    // Rate is intervals over span: 1001 counted steps whose starts span 10 s give 1000 / 10 = 100
    // per second.
    if (stepTimes.Count() > 1 && span > 0.0)
        Log(kLogInfo, "System", "Simulation loop: %lld steps, %.1f per second",
            static_cast<long long>(stepTimes.Count()), static_cast<double>(stepTimes.Count() - 1) / span);
}

void System::LoadPlugins(const std::string& folder) {
    plugins.Load(this, folder);
}

void System::Run() {
    // Set only on the first Run, so the startup window is measured from the first loop.
    if (runStartTime == 0.0) runStartTime = Platform::Now();
    stepSchedule.SetRate(settings.limitFPS);
    while (running) {
        double frameStart = Platform::Now();
        simulationFps.Tick(frameStart);
        simulationFpsValue = simulationFps.fps;
        double now = Platform::Now();
        // lastFrameTime starts at 0, so the first step's dt is the clock value itself.
        float dt = static_cast<float>(now - lastFrameTime);
        lastFrameTime = now;
        HandleHotKeys();
        double stepStart = Platform::Now();
        plugins.SimulationStep(dt);
        // Steps that start within kStartupSeconds of runStartTime stay out of stepTimes and out of
        // the rate span.
        if (stepStart - runStartTime >= kStartupSeconds) {
            stepTimes.Add(Platform::Now() - stepStart);
            if (stepTimes.Count() == 1) firstCountedStep = stepStart;
            lastCountedStep = stepStart;
        }
        // frameStart is taken before the hot keys, so their time counts against the step's budget.
        SleepOutFrame(frameStart);
    }
    EndWindows();
}

void System::HandleHotKeys() {
    // Only the first window reporting Foreground takes the screenshot; an empty path skips it.
    if (input.WasKeyPressed(kKeyPrintScreen)) {
        for (const auto& window : windows) {
            if (window->Foreground()) {
                std::string path = Resources::ScreenshotPathNow();
                if (!path.empty()) window->RequestScreenshot(path);
                break;
            }
        }
    }
    if (input.WasKeyPressed(kKeyF1)) StepDisplayConfiguration();
}

// Each F1 press configures the next display of the current window. The press after its last
// display calls Configure(count), copies the rectangles into settings and stores the layout, then
// moves on. For two windows of two displays each, presses 1-2 do window 0, press 3 stores it and
// starts window 1, press 4 continues, and press 5 stores it and ends configuring.
void System::StepDisplayConfiguration() {
    if (windows.empty()) return;
    configuring = true;
    if (configWindow >= windows.size()) configWindow = 0;
    Host::Window& window = *windows[configWindow];
    if (configDisplay >= window.Displays().size()) {
        window.Configure(window.Displays().size());
        if (configWindow < settings.windows.size()) {
            std::vector<DisplayEntry>& entries = settings.windows[configWindow].displays;
            // Copies only as many rectangles as both the settings entry and the window have.
            for (size_t j = 0; j < entries.size() && j < window.Displays().size(); ++j) {
                Host::Display::Rect rect = window.Displays()[j]->Get();
                entries[j].x = TruncateToInt32(rect.x);
                entries[j].y = TruncateToInt32(rect.y);
                entries[j].width = TruncateToInt32(rect.width);
                entries[j].height = TruncateToInt32(rect.height);
            }
        }
        // A failed store is logged, and the cycle still moves on to the next window.
        if (!StoreLayout(settings)) Log(kLogError, "System", "Failed to save settings config file.");
        ++configWindow;
        configDisplay = 0;
        if (configWindow >= windows.size()) {
            configWindow = 0;
            configuring = false;
        }
    }
    if (configuring) {
        windows[configWindow]->Configure(configDisplay);
        ++configDisplay;
    }
}

void System::SleepOutFrame(double frameStart) {
    // Sleeping out the rest of each budget from the step's own start lost every late wake-up
    // (whole milliseconds cut off, then the scheduler's delay on a busy machine): 67 steps a
    // second instead of 100 while the windows drew. A fixed schedule makes them up.
    const double wait = stepSchedule.WaitAfterStep(frameStart, Platform::Now());
    // No sleep when the schedule says the next step is already due.
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void System::Shutdown() {
    // Render threads end before the plug-ins unload. Config.txt is saved last, including any
    // layout F1 stored into the Settings class.
    EndWindows();
    LogStepTimes();
    plugins.Unload();
    tray.Stop();
    if (soundStarted) sounds.Release();
    if (!SaveSettings()) Log(kLogError, "System", "Failed to save settings config file.");
}

void System::OnTrayCommand(int32_t id) {
    // Runs on the tray thread; clearing the atomic makes Run leave its loop after the current step
    // and sleep.
    if (id == kShutdownCommand) running = false;
}

void System::InitializeGraphics(bool noMultisample) {
    fonts.Build(!noMultisample);
}

void System::ReleaseGraphics() {
    fonts.Release();
}

void System::WriteScreenshot(const std::string& path, int width, int height) {
    Resources::WriteScreenshot(path, 0, 0, width, height);
}

std::shared_ptr<Font> System::GetFont(int32_t index) {
    return fonts.Get(index);
}

int32_t System::LoadTexture(const std::string& name) {
    return textures.LoadTexture(name);
}

void System::BindTexture(uint32_t texture) {
    Resources::BindTexture(texture);
}

int32_t System::LoadSound(const std::string& name, bool flag, bool exclusive) {
    // Returns -1 without a started engine; PlaySound and StopSound return false for negative ids.
    return soundStarted ? sounds.LoadSound(name, flag, exclusive) : -1;
}

bool System::PlaySound(int32_t sound) {
    return sound >= 0 && soundStarted && sounds.PlaySound(sound);
}

bool System::StopSound(int32_t sound) {
    return sound >= 0 && soundStarted && sounds.StopSound(sound);
}

bool System::GetData(int32_t id, void** out) {
    // The window queries pass their record in place of the block pointer, as every query does.
    if (Host::WindowViewService::Answers(id)) return windowView.Answer(id, reinterpret_cast<void*>(out));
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

bool GenerateConfig(const std::string& path, const std::string& shippedConfigPath) {
    // Config.txt strings have no escapes: such a path would make every later start fail.
    if (!Config::IsWritableString(path)) {
        Log(kLogError, "Main", "The path \"%s\" can not be stored in Config.txt: it holds a double quote or a line break.",
            path.c_str());
        return false;
    }
    Settings settings;
    // The result is ignored: only whether a "Settings" class was registered decides success.
    LoadSettings(&settings, shippedConfigPath);
    auto root = Config::FindRegisteredClass("Settings");
    if (!root) {
        Log(kLogError, "System", "Failed to load settings config file.");
        return false;
    }
    // The path is written only if navDataPathPrimary already exists; otherwise the settings are
    // saved unchanged.
    if (auto value = root->FindValue("navDataPathPrimary")) value->SetString(path);
    if (!SaveSettings()) {
        Log(kLogError, "System", "Failed to save settings config file.");
        return false;
    }
    return true;
}
