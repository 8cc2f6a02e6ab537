// The host's settings from Config.txt: switches, and the windows with their display rectangles.
// Also where Config.txt is looked for and how the layout edited on screen is saved back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "varnel/config.h"

struct DisplayEntry {
    int32_t type = 0;
    /// Rectangle in window pixels, origin bottom left of the client area.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    /// The display's class in Config.txt, so the layout is stored back where it came from.
    std::weak_ptr<Config::Class> source;
};

struct WindowEntry {
    std::string name;
    /// Client area in screen pixels.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool fullscreen = false;
    std::vector<DisplayEntry> displays;
    std::weak_ptr<Config::Class> source;
};

struct Settings {
    /// Swap interval of every window's context.
    int32_t vSync = 2;
    /// Simulation frames per second; 0 or less: no limit.
    int32_t limitFPS = 100;
    bool sound = false;
    bool showFPS = false;
    /// "multisample": -1 for "auto" (none on software renderers, the largest offered on
    /// hardware), else the sample count to ask for (0: none).
    int32_t multisample = -1;
    int32_t mcpComPort = 0;
    int32_t pexComPort = 0;
    std::vector<WindowEntry> windows;
};

/// Config.txt in the user folder.
std::string UserConfigPath();
/// The file LoadSettings reads: the user copy if it exists and is not a folder, else shippedPath.
std::string ChooseConfigPath(const std::string& shippedPath);

/// Parses the chosen Config.txt and fills settings. False without a "Settings" class or
/// without its "Windows" class; broken windows and displays are skipped with a message.
bool LoadSettings(Settings* settings, const std::string& shippedPath = "Config.txt");
/// Writes the "Settings" class alone as the user copy, creating the user folder if needed.
bool SaveSettings();
/// Copies each display's rectangle into its configuration class, then saves.
bool StoreLayout(const Settings& settings);

/// The display type code of a name ("CODU" ...), or -1. Case-sensitive.
int32_t DisplayTypeFromName(const std::string& name);
/// The name of a display type code, or empty.
const char* DisplayTypeName(int32_t type);

/// Truncates toward zero, saturating at the int32 range (NaN gives 0).
int32_t TruncateToInt32(double value);
