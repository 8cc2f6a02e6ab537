// A host service table that offers nothing: test fakes derive from it and override only the
// services their plug-in under test uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "varnel/i_system.h"

namespace TestSupport {

class NullSystem : public ISystem {
public:
    std::shared_ptr<Font> GetFont(int32_t) override { return nullptr; }
    int32_t LoadTexture(const std::string&) override { return -1; }
    void BindTexture(uint32_t) override {}
    int32_t LoadSound(const std::string&, bool, bool) override { return -1; }
    bool PlaySound(int32_t) override { return false; }
    bool StopSound(int32_t) override { return false; }
    bool GetData(int32_t, void**) override { return false; }
    bool SetData(int32_t, void*) override { return false; }
    IInput* GetInput() override { return nullptr; }
    std::shared_ptr<Config::Class> GetSettings() override { return nullptr; }
    IDebug* GetDebug() override { return nullptr; }
};

}  // namespace TestSupport
