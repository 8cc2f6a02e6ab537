// The host stand-in of the core tests.
#include "tests/kov_core/fake_system.h"

#include "shared/debug/debug.h"
#include "varnel/data_ids.h"

namespace KovTest {

// Settings start as an empty class named "Settings". SetString and SetNumber add values to it, and
// GetSettings hands out that same shared object, so values added before the core starts are seen
// by it.
FakeSystem::FakeSystem() : settings(std::make_shared<Config::Class>()) {
    settings->name = "Settings";
}

// A block is offered only while its provide flag is set. A null out still tells whether the block
// exists. Each pointer leads to a member, so the caller sees edits a test makes later.
bool FakeSystem::GetData(int32_t id, void** out) {
    switch (id) {
        case kDataPosition:
            if (!providePosition) return false;
            if (out) *out = &position;
            return true;
        case kDataFlaps:
            if (!provideFlaps) return false;
            if (out) *out = &flaps;
            return true;
        case kDataFuel:
            if (!provideFuel) return false;
            if (out) *out = &fuel;
            return true;
        case kDataAirData:
            if (!provideAirData) return false;
            if (out) *out = &airData;
            return true;
        case kDataYADCaptain:
        case kDataYADFirstOfficer:
            if (!provideDisplayPanels) return false;
            // The id picks the panel: the captain's is index 0 and the first officer's is index 1.
            if (out) *out = &displayPanels[id == kDataYADCaptain ? 0 : 1];
            return true;
        case kDataGleanix: {
            std::unique_lock<std::mutex> guard(lock);
            // A request blocks here for as long as HoldStartup is in force, and then reports the
            // block as missing anyway.
            released.wait(guard, [this] { return !holding; });
            return false;  // no scenery reader here
        }
        default:
            return false;
    }
}

IDebug* FakeSystem::GetDebug() {
    return GetDebugSink();
}

void FakeSystem::SetString(const std::string& name, const std::string& text) {
    auto value = std::make_shared<Config::ValueString>();
    value->name = name;
    value->text = text;
    settings->AddValue(value);
}

void FakeSystem::SetNumber(const std::string& name, double number) {
    auto value = std::make_shared<Config::ValueNumber>();
    value->name = name;
    value->value = number;
    settings->AddValue(value);
}

void FakeSystem::HoldStartup() {
    std::lock_guard<std::mutex> guard(lock);
    holding = true;
}

void FakeSystem::ReleaseStartup() {
    {
        std::lock_guard<std::mutex> guard(lock);
        // The flag is cleared under the lock before notifying, so every woken waiter rechecks its
        // predicate and finds holding false.
        holding = false;
    }
    released.notify_all();
}

}  // namespace KovTest
