// One control display unit of the flight-management plug-in (blocks 8 captain, 9 first officer).
// Other plug-ins read only the map centre; everything else is KOV's own. KOV makes one per
// side, steps it after its core step, answers queries 10/11 with CopyScreen and writes 12/13
// with QueueKey.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "varnel/data_pex.h"

struct DataYAD;
namespace PEX {
class ICore;
class Page;
struct Message;
}  // namespace PEX

class PEXUnit {
public:
    /// Degrees; the fix the navigation display centres on in plan mode.
    double mapCentreLatitude = 0.0;
    double mapCentreLongitude = 0.0;
    /// Display control panel of this side (block 39 or 40), fetched every step; may be null.
    const DataYAD* displayPanel = nullptr;
    /// 0 captain, 1 first officer.
    int32_t side = 0;
    /// Exclusive while the simulation thread changes pages, scratchpad or message or renders;
    /// shared while a screen is copied.
    std::shared_mutex pageLock;
    /// Null until the first step after start-up.
    std::shared_ptr<PEX::Page> currentPage;
    /// Page to switch to at the next step.
    std::shared_ptr<PEX::Page> pendingPage;
    PEX::ICore* core = nullptr;
    /// At most 24 characters.
    std::string scratchpadText;
    /// Null when none is shown.
    std::shared_ptr<PEX::Message> message;
    /// Guards keyQueue only.
    std::mutex keyLock;
    std::deque<int32_t> keyQueue;
    /// Offset from the active leg of the fix at the map centre.
    int32_t mapCentreStep = 0;

    PEXUnit(int32_t side, PEX::ICore* core);
    ~PEXUnit();
    PEXUnit(const PEXUnit&) = delete;
    PEXUnit& operator=(const PEXUnit&) = delete;

    /// Any thread: appends a key code under the key lock. False when the queue is full.
    bool QueueKey(int32_t key);
    /// Any thread: puts a key at the head of the queue, to be processed before anything queued.
    void RequeueKey(int32_t key);
    /// Simulation thread: refreshes the page, switches pages, processes queued keys.
    void Step();
    /// Any thread: copies the screen image. False while starting up (out shows the
    /// initialising page) or before the first page exists.
    bool CopyScreen(DataPEX* out);

    // The operations below run on the simulation thread from key handlers and pages, inside
    // Step, which holds pageLock exclusively.

    /// Shows the message of a code, replacing any other; unknown codes are logged and ignored.
    void ShowMessage(int32_t code);
    void SetPendingPage(std::shared_ptr<PEX::Page> page);
    /// True when the scratchpad holds an entry of the format; otherwise shows INVALID ENTRY.
    bool ValidateEntry(int32_t format);
    /// Empties the scratchpad (after a page has taken an entry).
    void ClearScratchpad();

private:
    void MakeCurrent(std::shared_ptr<PEX::Page> page);
    void ProcessKey(int32_t key);
    void AppendCharacter(char c);
    void PlusMinus();
    void DeleteKey();
    void ClearKey(bool clearAll);
    bool TakeKey(int32_t* key);
};

/// Blocks 8 and 9: a pointer to the unit.
using DataPEXUnitCaptain = PEXUnit*;
using DataPEXUnitFirstOfficer = PEXUnit*;
