// A host service table for the display units' tests: blocks the test writes, served by ID the
// way the host routes them; the routes query; a font and a settings class of the test's choice.
#pragma once

#include <map>
#include <memory>

#include "tests/support/null_system.h"
#include "varnel/config.h"
#include "varnel/data_ids.h"
#include "varnel/data_routes.h"

namespace OrdaTest {

class FakeBus : public TestSupport::NullSystem {
public:
    /// Serves block id from now on (the pointer must outlive the bus's use).
    template <typename T>
    void Provide(int32_t id, T* block) { blocks[id] = block; }
    void Withdraw(int32_t id) { blocks.erase(id); }

    bool GetData(int32_t id, void** out) override {
        if (id == kDataRoutes) {
            if (!routesProvided) return false;
            auto* request = reinterpret_cast<DataRoutes*>(out);
            if (request->modified) *request->modified = modified;
            if (request->active) *request->active = active;
            request->result = 1;
            return true;
        }
        auto it = blocks.find(id);
        if (it == blocks.end()) return false;
        *out = it->second;
        return true;
    }
    std::shared_ptr<Font> GetFont(int32_t index) override { return index == 0 ? font : nullptr; }
    std::shared_ptr<Config::Class> GetSettings() override { return settings; }

    std::map<int32_t, void*> blocks;
    bool routesProvided = false;
    RouteImage modified;
    RouteImage active;
    std::shared_ptr<Font> font;
    std::shared_ptr<Config::Class> settings;
};

}  // namespace OrdaTest
