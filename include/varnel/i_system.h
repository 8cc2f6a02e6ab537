// The host's service table handed to every plug-in in OnLoad. Everything it returns stays
// owned by the host for the whole run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "varnel/font.h"
#include "varnel/i_debug.h"
#include "varnel/i_input.h"

namespace Config {
class Class;
}

class ISystem {
public:
    /// Index 0 and 1 "ORDA_Text", 2 "ORDA_LCD", 3 "Consolas"; empty for any other index.
    virtual std::shared_ptr<Font> GetFont(int32_t index) = 0;
    /// OpenGL texture name, or -1. Needs a current OpenGL context on the calling thread.
    virtual int32_t LoadTexture(const std::string& name) = 0;
    virtual void BindTexture(uint32_t texture) = 0;
    /// Sound index, or -1.
    virtual int32_t LoadSound(const std::string& name, bool flag, bool exclusive) = 0;
    virtual bool PlaySound(int32_t sound) = 0;
    virtual bool StopSound(int32_t sound) = 0;
    /// Routed read: the provider of id fills out (a block pointer, or the caller's request record).
    virtual bool GetData(int32_t id, void** out) = 0;
    /// Broadcast write to every plug-in; true if any accepted.
    virtual bool SetData(int32_t id, void* payload) = 0;
    virtual IInput* GetInput() = 0;
    /// The "Settings" class of Config.txt, or empty.
    virtual std::shared_ptr<Config::Class> GetSettings() = 0;
    virtual IDebug* GetDebug() = 0;

protected:
    ~ISystem() = default;
};
