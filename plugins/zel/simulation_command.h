// The simulator events the suite sends, mapped once per session, and the queue that carries them
// from any thread to the receiver thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "plugins/zel/data_request.h"

namespace Zel {

// Values start at zero and rise by one. They index both kSimCommandEventNames and the client id
// table, so kSimCommandEventCount must stay last because it sizes both.
enum SimCommandEvent : int {
    kEventApMaster,
    kEventApAirspeedHold,
    kEventApAirspeedOn,
    kEventApAirspeedOff,
    kEventAutoThrottleArm,
    kEventAutoThrottleToGa,
    kEventApAttHold,
    kEventApLocHold,
    kEventApMachHold,
    kEventApAprHold,
    kEventApHdgHold,
    kEventApAltHold,
    kEventApNav1Hold,
    kEventApNav1HoldOn,
    kEventApNav1HoldOff,
    kEventApN1Hold,
    kEventApSpdVarSet,
    kEventApMachVarSet,
    kEventApMachVarInc,
    kEventApMachVarDec,
    kEventApVsVarSetEnglish,
    kEventApAltVarSetEnglish,
    kEventApAltHoldOn,
    kEventApAltHoldOff,
    kEventHeadingBugSet,
    kEventApHdgHoldOn,
    kEventApHdgHoldOff,
    kEventApAprHoldOff,
    kEventApAprHoldOn,
    kEventAutopilotOn,
    kEventAutopilotOff,
    kEventApAttHoldOff,
    kEventApAttHoldOn,
    kEventApMaxBankInc,
    kEventApMaxBankDec,
    kEventToggleFlightDirector,
    kEventNav1RadioSet,
    kEventRadioVor1IdentSet,
    kEventNav2RadioSet,
    kEventRadioVor2IdentSet,
    kEventVor1Set,
    kEventVor2Set,
    kEventGearSet,
    kEventClockHoursSet,
    kEventClockMinutesSet,
    kEventZuluDaySet,
    kEventTogglePushback,
    kEventKeyTugHeading,
    kEventTugDisable,
    kEventSelect1,
    kEventSelect2,
    kEventSelect3,
    kEventSelect4,
    kEventSlewOn,
    kEventSlewOff,
    kEventAxisSlewAltSet,
    kEventAxisSlewAheadSet,
    kEventAxisSlewSidewaysSet,
    kEventAxisSlewHeadingSet,
    kEventPauseOn,
    kEventPauseOff,
    kEventSimRate,
    kEventSimRateIncr,
    kEventSimRateDecr,
    kEventSituationReset,
    kEventAbort,
    kEventReloadPanels,
    kEventSimReset,
    kEventRefreshScenery,
    kEventReloadUserAircraft,
    kEventTogglePitotBlockage,
    kEventToggleStaticPortBlockage,
    kEventToggleLeftBrakeFailure,
    kEventToggleRightBrakeFailure,
    kEventToggleEngine1Failure,
    kEventToggleEngine2Failure,
    kEventEngineAutoStart,
    kEventEngineAutoShutdown,
    kEventKohlsmanSet,
    kEventFlightLevelChangeOn,
    kEventFlightLevelChangeOff,
    kSimCommandEventCount,
};

extern const char* const kSimCommandEventNames[kSimCommandEventCount];

/// Events wait here, in order, until a receiver thread sends them; they outlive a lost link.
class EventQueue {
public:
    // Any thread may push. The lock orders pushes from different threads, so events leave in the
    // order the lock admitted them.
    void Push(SimCommandEvent event, int32_t data) {
        std::lock_guard<std::mutex> lock(mutex);
        queued.emplace_back(event, data);
    }
    // Swapping with an empty vector hands over the whole queue and leaves it empty, holding the
    // lock only briefly. An empty queue yields an empty vector.
    std::vector<std::pair<SimCommandEvent, int32_t>> Take() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::pair<SimCommandEvent, int32_t>> out;
        out.swap(queued);
        return out;
    }

private:
    std::mutex mutex;
    std::vector<std::pair<SimCommandEvent, int32_t>> queued;
};

// The inherited constructor takes the handle. The session registers one instance per link through
// its request list.
class SimulationCommand : public SimEvent {
public:
    using SimEvent::SimEvent;
    void Register() override;
    /// Sends every queued event to the user aircraft, in queue order.
    void Send(EventQueue& queue);

private:
    // Client ids filled by Register and indexed by SimCommandEvent; all zero until then.
    DWORD clientEventIds[kSimCommandEventCount] = {};
};

}  // namespace Zel
