// The plug-in TAV: the instructor station and its web server between OnLoad and OnUnload.
// Provides no block and accepts none; it reads KOV's and ZEL's blocks, sends the instructor's
// commands to ZEL, and shows the host's windows to browsers through the host's window queries.
// Draws nothing.
#include <dlfcn.h>

#include <memory>
#include <utility>

#include "platform/library_pin.h"
#include "plugins/tav/cockpit_view.h"
#include "plugins/tav/tav.h"
#include "plugins/tav/web_server.h"
#include "plugins/tav/window_source.h"
#include "shared/debug/debug.h"
#include "shared/plugin/plugin_start.h"
#include "varnel/config.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

namespace {

constexpr const char* kPortKey = "TAVServerPort";
constexpr int kDefaultPort = 591;
constexpr const char* kAddressKey = "TAVServerAddress";
constexpr const char* kTokenKey = "TAVAccessToken";

std::unique_ptr<Tav::TAV> station;
std::unique_ptr<Tav::HostWindowSource> windows;
std::unique_ptr<Tav::CockpitView> view;
std::unique_ptr<Tav::WebServer> server;

// The configured port; a missing key is added with the default so that it is saved from then on.
int ReadPort(ISystem* system) {
    std::shared_ptr<Config::Class> settings = system->GetSettings();
    double number = 0.0;
    if (settings && settings->GetNumber(kPortKey, &number)) {
        if (number >= 0.0 && number <= 65535.0) return static_cast<int>(number);
        Log(kLogWarning, "WebServer", "Port %f out of range; using %d", number, kDefaultPort);
        return kDefaultPort;
    }
    if (settings) {
        // The host keeps this value (and saves Config.txt) after the library is unloaded, and its
        // code lives here: keep the library mapped for the rest of the process.
        Platform::PinLibraryForProcess(reinterpret_cast<const void*>(&ReadPort));
        auto value = std::make_shared<Config::ValueNumber>();
        value->name = kPortKey;
        value->value = kDefaultPort;
        settings->AddValue(value);
    }
    return kDefaultPort;
}

// The listening address and access token; both optional, neither added when missing. False when
// either is there but not text: a mistyped token must not leave the station open.
bool ReadServerSettings(ISystem* system, Tav::WebServerSettings* settings) {
    std::shared_ptr<Config::Class> config = system->GetSettings();
    if (!config) return true;
    for (auto [key, out] : {std::pair{kAddressKey, &settings->address}, std::pair{kTokenKey, &settings->accessToken}}) {
        if (config->FindValue(key) && !config->GetString(key, out)) {
            Log(kLogError, "WebServer", "%s is not text; the station does not start", key);
            return false;
        }
    }
    return true;
}

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
    // Without the host's services there is nothing to serve.
    if (!system) return;
    int port = ReadPort(system);
    station = std::make_unique<Tav::TAV>(system);
    Tav::WebServerSettings settings;
    if (!ReadServerSettings(system, &settings)) return;
    windows = std::make_unique<Tav::HostWindowSource>(system);
    view = std::make_unique<Tav::CockpitView>(windows.get());
    server = std::make_unique<Tav::WebServer>(port, station.get(), settings, station.get(), view.get());
    if (!server->Start()) server.reset();
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    if (server) server->Stop();
    server.reset();
    view.reset();
    windows.reset();
    station.reset();
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float dt) {
    if (station) station->Step(dt);
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t, void**) {
    return false;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t, void*) {
    return false;
}
