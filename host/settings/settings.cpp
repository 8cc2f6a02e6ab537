/*
 * Reads the Settings class of the configuration into a Settings record: global values, then a list
 * of windows, each with its displays. The file read is the user's Config.txt in the user folder
 * when it exists and parses whole, otherwise the shipped file. Each window and display entry keeps
 * a pointer back to its configuration class. StoreLayout writes edited positions and sizes through
 * those pointers, and SaveSettings writes the whole class to the user's Config.txt. Both look the
 * Settings class up in the configuration registry, so LoadSettings has to run before them.
 */
#include "host/settings/settings.h"

#include <stdio.h>
#include <sys/stat.h>

#include "host/config/config_data.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"

namespace {

// A missing key leaves `out` at its default. A present number is clamped into the int32 range and
// truncated toward zero.
bool ReadInt(const Config::Class& cls, const char* key, int32_t* out) {
    double number;
    if (!cls.GetNumber(key, &number)) return false;
    *out = TruncateToInt32(number);
    return true;
}

// Any nonzero number reads as true. A missing key leaves the default.
bool ReadBool(const Config::Class& cls, const char* key, bool* out) {
    double number;
    if (!cls.GetNumber(key, &number)) return false;
    *out = number != 0.0;
    return true;
}

// "auto" or a sample count; anything else keeps the default, with a message.
void ReadMultisample(const Config::Class& cls, int32_t* out) {
    std::string text;
    // A text value is accepted only as "auto", stored as -1. Any other text is logged and leaves
    // the default alone.
    if (cls.GetString("multisample", &text)) {
        if (text == "auto")
            *out = -1;
        else
            Log(kLogError, "Settings", "Unknown multisample value '%s' (auto or a sample count).", text.c_str());
        return;
    }
    int32_t count = 0;
    if (!ReadInt(cls, "multisample", &count)) return;
    // A negative count is refused so that it cannot be confused with the -1 that stands for
    // "auto".
    if (count < 0) {
        Log(kLogError, "Settings", "Unknown multisample value %d (auto or a sample count).", count);
        return;
    }
    *out = count;
}

// Fills the display entry from its class; false (after its message) when it must be skipped.
bool ReadDisplay(const std::shared_ptr<Config::Class>& cls, DisplayEntry* display) {
    const char* name = cls->name.c_str();
    std::string typeName;
    if (!cls->GetString("type", &typeName)) {
        Log(kLogError, "Settings", "Missing type config value for display '%s'.", name);
        return false;
    }
    // The type name must match exactly, case included. An unknown name gives -1 and the display is
    // skipped.
    display->type = DisplayTypeFromName(typeName);
    if (display->type < 0) {
        Log(kLogError, "Settings", "Unknown display type '%s' for display '%s'.", typeName.c_str(), name);
        return false;
    }
    if (!ReadInt(*cls, "x", &display->x)) {
        Log(kLogError, "Settings", "Missing x config value for display '%s'.", name);
        return false;
    }
    if (!ReadInt(*cls, "y", &display->y)) {
        Log(kLogError, "Settings", "Missing y config value for display '%s'.", name);
        return false;
    }
    // Width and height are optional. When they are absent, the entry's own defaults stay.
    ReadInt(*cls, "width", &display->width);
    ReadInt(*cls, "height", &display->height);
    // Kept so StoreLayout can later write edited geometry back into this same configuration class.
    display->source = cls;
    return true;
}

// Fills the window entry from its class; false (after its message) when it must be skipped.
bool ReadWindow(const std::shared_ptr<Config::Class>& cls, WindowEntry* window) {
    const char* name = cls->name.c_str();
    // Name and fullscreen are optional. The four numbers below are required and are checked in
    // table order, so only the first missing one is reported.
    cls->GetString("name", &window->name);
    ReadBool(*cls, "fullscreen", &window->fullscreen);
    struct Required {
        const char* key;
        int32_t* field;
        const char* message;
    };
    const Required required[] = {
        {"x", &window->x, "Missing yxconfig value for window '%s'."},
        {"y", &window->y, "Missing y config value for window '%s'."},
        {"width", &window->width, "Missing width config value for window '%s'."},
        {"height", &window->height, "Missing height config value for window '%s'."},
    };
    for (const Required& item : required) {
        if (!ReadInt(*cls, item.key, item.field)) {
            Log(kLogError, "Settings", item.message, name);
            return false;
        }
    }
    auto displays = cls->FindClass("Displays");
    if (!displays) {
        Log(kLogError, "Settings", "Missing Displays class for window '%s'.", name);
        return false;
    }
    // A display that fails to read is dropped, but the window is still kept. A window without any
    // valid display is therefore still accepted.
    for (const auto& displayClass : displays->classes) {
        DisplayEntry display;
        if (ReadDisplay(displayClass, &display)) window->displays.push_back(display);
    }
    window->source = cls;
    return true;
}

// Updates the value of that name in place when the class already has one. Otherwise it appends a
// new number value, so a display read without width or height gains them on the next save.
void SetOrAddNumber(Config::Class* cls, const char* key, int32_t number) {
    for (const auto& value : cls->values) {
        if (value->name == key) {
            value->SetNumber(number);
            return;
        }
    }
    auto value = std::make_shared<Config::ValueNumber>();
    value->name = key;
    value->value = number;
    cls->AddValue(value);
}

}  // namespace

std::string UserConfigPath() {
    std::string folder = GetUserFolder();
    // Without a user folder (no home) there is no user path, and ChooseConfigPath then falls back
    // to the shipped file.
    return folder.empty() ? std::string() : AppendSeparator(folder) + "Config.txt";
}

std::string ChooseConfigPath(const std::string& shippedPath) {
    std::string user = UserConfigPath();
    return !user.empty() && IsExistingFile(user) ? user : shippedPath;
}

namespace {

// A user copy that does not parse to its end, or lacks Settings or its Windows, was torn or
// emptied (a crash during a save, a full disk): it would stop every start or silently lose
// windows. It is kept aside for the user and the shipped copy is read instead.
bool LoadUserCopy(const std::string& path) {
    Config::Data data(path);
    int result = data.Load();
    auto settings = data.root->FindClass("Settings");
    // On success the user copy's classes stay registered, and LoadSettings finds them there. On
    // failure they are unregistered first, so the shipped copy's classes do not sit beside them.
    if (result == Config::kLoadOk && settings && settings->FindClass("Windows")) return true;
    Config::Unregister(data.root);
    std::string aside = path + ".bad";
    // If the rename fails, the broken file stays in place. It will be tried and refused again at
    // the next start.
    if (rename(path.c_str(), aside.c_str()) == 0) {
        Log(kLogError, "Settings", "The settings file \"%s\" can not be read; it is kept as \"%s\" and the shipped settings are used.",
            path.c_str(), aside.c_str());
    } else {
        Log(kLogError, "Settings", "The settings file \"%s\" can not be read; the shipped settings are used.", path.c_str());
    }
    return false;
}

}  // namespace

bool LoadSettings(Settings* settings, const std::string& shippedPath) {
    std::string path = ChooseConfigPath(shippedPath);
    // The shipped file is loaded both when no user copy exists and when the user copy was refused.
    // Its load result is not checked here: a failed load shows up as a missing Settings class
    // below.
    if (path == shippedPath || !LoadUserCopy(path)) {
        Config::Data data(shippedPath);
        data.Load();
    }
    // The Settings class is taken from the registry rather than from `data`, which has already
    // gone out of scope.
    auto root = Config::FindRegisteredClass("Settings");
    if (!root) return false;

    ReadInt(*root, "vSync", &settings->vSync);
    ReadBool(*root, "sound", &settings->sound);
    ReadInt(*root, "limitFPS", &settings->limitFPS);
    ReadBool(*root, "showFPS", &settings->showFPS);
    ReadMultisample(*root, &settings->multisample);
    ReadInt(*root, "mcpComPort", &settings->mcpComPort);
    ReadInt(*root, "pexComPort", &settings->pexComPort);

    auto windows = root->FindClass("Windows");
    if (!windows) {
        Log(kLogError, "Settings", "Missing Windows class.");
        return false;
    }
    // A window that fails to read is skipped with its message. The remaining windows are still
    // loaded and the call still returns true.
    for (const auto& windowClass : windows->classes) {
        WindowEntry window;
        if (ReadWindow(windowClass, &window)) settings->windows.push_back(window);
    }
    return true;
}

bool SaveSettings() {
    std::string folder = GetUserFolder();
    if (folder.empty()) return false;
    // On a fresh desktop even the documents folder may not exist yet.
    if (!CreateFolders(folder)) {
        Log(kLogError, "Settings", "Unable to create folder \"%s\"", folder.c_str());
        return false;
    }
    auto root = Config::FindRegisteredClass("Settings");
    if (!root) return false;
    Config::Data data(AppendSeparator(folder) + "Config.txt");
    // Writes the registered Settings class, including any values StoreLayout changed, to the
    // user's Config.txt. A zero result from Write means success.
    return data.Write(*root) == 0;
}

bool StoreLayout(const Settings& settings) {
    auto root = Config::FindRegisteredClass("Settings");
    if (!root || !root->FindClass("Windows")) return false;
    for (const WindowEntry& window : settings.windows) {
        for (const DisplayEntry& display : window.displays) {
            // The entry holds its class weakly. If the class is no longer alive, that display is
            // skipped.
            auto cls = display.source.lock();
            if (!cls) continue;
            SetOrAddNumber(cls.get(), "x", display.x);
            SetOrAddNumber(cls.get(), "y", display.y);
            SetOrAddNumber(cls.get(), "width", display.width);
            SetOrAddNumber(cls.get(), "height", display.height);
        }
    }
    // A failure to create the user folder or to write the file comes back as false. The values
    // changed in memory stay changed.
    return SaveSettings();
}
