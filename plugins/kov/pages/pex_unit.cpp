// The unit's simulation step, its key queue and the screen copy other threads ask for.
#include "varnel/pex_unit.h"

#include <utility>

#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/message.h"
#include "plugins/kov/pages/page.h"
#include "plugins/kov/pages/page_factory.h"
#include "plugins/kov/pages/page_init.h"
#include "shared/debug/debug.h"
#include "varnel/data_yad.h"

namespace {

/// Keys waiting beyond this are dropped: far more than a pilot types before start-up ends,
/// small enough that a runaway sender cannot exhaust memory.
constexpr size_t kMaxQueuedKeys = 4096;

}  // namespace

PEXUnit::PEXUnit(int32_t unitSide, PEX::ICore* unitCore) : side(unitSide), core(unitCore) {}

PEXUnit::~PEXUnit() = default;

bool PEXUnit::QueueKey(int32_t key) {
    std::lock_guard<std::mutex> lock(keyLock);
    if (keyQueue.size() >= kMaxQueuedKeys) {
        Log(kLogWarning, "KOV PEX", "Key queue full, key %d dropped", key);
        return false;
    }
    keyQueue.push_back(key);
    return true;
}

void PEXUnit::RequeueKey(int32_t key) {
    std::lock_guard<std::mutex> lock(keyLock);
    keyQueue.push_front(key);
}

bool PEXUnit::TakeKey(int32_t* key) {
    std::lock_guard<std::mutex> lock(keyLock);
    if (keyQueue.empty()) return false;
    *key = keyQueue.front();
    keyQueue.pop_front();
    return true;
}

void PEXUnit::MakeCurrent(std::shared_ptr<PEX::Page> page) {
    currentPage = std::move(page);
    // Render at once so no copy ever sees the new page blank.
    currentPage->Render(currentPage->pageNumber);
}

void PEXUnit::Step() {
    if (!core) return;
    displayPanel = core->FetchDisplayPanel(side);
    if (!core->IsInitialised()) return;

    if (displayPanel && core->DisplayPanelMode(*displayPanel) == kYADModePln) {
        double latitudeDeg = 0.0;
        double longitudeDeg = 0.0;
        if (core->MapCentreFix(mapCentreStep, &latitudeDeg, &longitudeDeg)) {
            mapCentreLatitude = latitudeDeg;
            mapCentreLongitude = longitudeDeg;
        }
    }

    // Everything below rewrites the page image, the scratchpad or the message, which screen
    // copies on other threads read under the shared lock.
    std::unique_lock<std::shared_mutex> lock(pageLock);
    if (!currentPage) {
        MakeCurrent(PEX::CreatePage(PEX::kPageIdent, this));
    } else {
        // The lamp follows the page's own wish (set by Render) and the routes, every step.
        currentPage->execLight = 0;
        currentPage->Render(currentPage->pageNumber);
        if (core->RouteAwaitsExec()) currentPage->execLight = 1;
    }
    if (pendingPage) {
        MakeCurrent(std::move(pendingPage));
        pendingPage.reset();
        // The new page shows the lamp from its first step, as the old one did.
        if (core->RouteAwaitsExec()) currentPage->execLight = 1;
    }

    int32_t key = 0;
    while (!pendingPage && TakeKey(&key)) ProcessKey(key);
}

bool PEXUnit::CopyScreen(DataPEX* out) {
    if (!out) return false;
    if (core && !core->IsInitialised()) {
        PEX::PageInit initialising(this);
        initialising.Render(1);
        *out = static_cast<const DataPEX&>(initialising);
        return false;
    }
    std::shared_lock<std::shared_mutex> lock(pageLock);
    if (!currentPage) return false;
    *out = static_cast<const DataPEX&>(*currentPage);
    if (message) {
        out->scratchpad = message->text;
        out->messageLight = 1;
    } else {
        out->scratchpad = scratchpadText;
        out->messageLight = 0;
    }
    return true;
}

void PEXUnit::SetPendingPage(std::shared_ptr<PEX::Page> page) { pendingPage = std::move(page); }
