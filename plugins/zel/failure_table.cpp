// Creating the failures, setting one from the instructor's record, and the failure step.
#include "plugins/zel/failure_table.h"

#include "platform/program_clock.h"
#include "shared/debug/debug.h"

namespace Zel {

namespace {

// Set and Fires compare record.conditionType against these values. kNever, and any value not
// listed, makes Fires return false, so such a failure becomes active only through Set.
enum ConditionType : int32_t {
    kNever = 0,
    kAtOnce = 1,
    kAfterSeconds = 2,
    kAirspeedAbove = 3,
    kAirspeedBelow = 4,
    kAltitudeAbove = 5,
    kAltitudeBelow = 6,
};

constexpr const char* kModule = "ZEL_Failures";

}  // namespace

FailureTable::FailureTable(FailureContext failureContext, std::function<double()> clock)
    : context(failureContext), now(clock ? std::move(clock) : std::function<double()>(&Platform::Now)) {
    FailureContext& c = context;
    // The order of the Add calls within a category sets each failure's index, and Set's
    // record.index addresses that index. For example, category 2 index 0 is FlapLeftFailure and
    // index 9 is SpoilersFailure, so reordering these lines changes what an instructor's record
    // selects.
    Add(1, std::make_unique<EngineLeftFailure>(c));
    Add(1, std::make_unique<EngineRightFailure>(c));
    Add(1, std::make_unique<EngineFireLeftFailure>(c));
    Add(1, std::make_unique<EngineFireRightFailure>(c));
    Add(2, std::make_unique<FlapLeftFailure>(c));
    Add(2, std::make_unique<FlapRightFailure>(c));
    Add(2, std::make_unique<FlapLeftLeadingFailure>(c));
    Add(2, std::make_unique<FlapRightLeadingFailure>(c));
    Add(2, std::make_unique<AileronFailure>(c));
    Add(2, std::make_unique<RudderFailure>(c));
    Add(2, std::make_unique<RudderTrimFailure>(c));
    Add(2, std::make_unique<ElevatorFailure>(c));
    Add(2, std::make_unique<ElevatorTrimFailure>(c));
    Add(2, std::make_unique<SpoilersFailure>(c));
    Add(5, std::make_unique<GearCenterFailure>(c));
    Add(5, std::make_unique<GearLeftFailure>(c));
    Add(5, std::make_unique<GearRightFailure>(c));
    Add(5, std::make_unique<BreakLeftFailure>(c));
    Add(5, std::make_unique<BreakRightFailure>(c));
    Add(8, std::make_unique<PitotTubeBlockageFailure>(c));
    Add(8, std::make_unique<StaticPortBlockageFailure>(c));
}

// The category must be below DataFailures::kCategories. failures owns each object and the block's
// lists hold raw pointers to it; growing the vector moves only the unique_ptrs, so those pointers
// stay valid.
void FailureTable::Add(int category, std::unique_ptr<FailureBase> failure) {
    table.categories[category].push_back(failure.get());
    table.all.push_back(failure.get());
    failures.push_back(std::move(failure));
}

void FailureTable::Set(const DataSetFailures& record) {
    // The bounds check runs before the lock because the category lists are only filled in the
    // constructor.
    if (record.category < 0 || record.category >= DataFailures::kCategories || record.index < 0 ||
        static_cast<size_t>(record.index) >= table.categories[record.category].size()) {
        Log(kLogError, kModule, "Failure %d/%d does not exist.", record.category, record.index);
        return;
    }
    // Held so that Step cannot activate or hold this failure while its fields change here.
    std::lock_guard<std::mutex> guard(lock);
    // The lists hold the failures this table made, so the cast is exact.
    auto* failure = static_cast<FailureBase*>(table.categories[record.category][static_cast<size_t>(record.index)]);
    failure->conditionType = record.conditionType;
    failure->conditionValue = record.conditionValue;
    // The deadline counts from the record's arrival: a value of 30 received when now() is 100
    // fires on the first step whose time is at least 130. Other condition types leave fireTime as
    // it was.
    if (record.conditionType == kAfterSeconds) failure->fireTime = now() + static_cast<double>(record.conditionValue);
    failure->armed = record.armed != 0 ? 1 : 0;
    uint8_t active = record.active != 0 ? 1 : 0;
    // The condition and armed bytes are already updated at this point. Only an unchanged active
    // byte returns early, so resending the same state calls neither Activate nor Deactivate again.
    if (active == failure->active) return;
    failure->active = active;
    if (active) {
        Log(kLogInfo, kModule, "Failure [%s] activated.", failure->name.c_str());
        failure->Activate();
    } else {
        Log(kLogInfo, kModule, "Failure [%s] deactivated.", failure->name.c_str());
        failure->Deactivate();
    }
}

// The airspeed and altitude cases compare strictly, so a value equal to the threshold does not
// fire.
bool FailureTable::Fires(const FailureBase& failure, double time) const {
    float value = failure.conditionValue;
    switch (failure.conditionType) {
    case kAtOnce: return true;
    case kAfterSeconds: return time >= failure.fireTime;
    case kAirspeedAbove: return context.record.Get(kAirspeedIndicated) > value;
    case kAirspeedBelow: return context.record.Get(kAirspeedIndicated) < value;
    case kAltitudeAbove: return context.record.Get(kPlaneAltitude) > value;
    case kAltitudeBelow: return context.record.Get(kPlaneAltitude) < value;
    default: return false;
    }
}

void FailureTable::Step(float dt) {
    std::lock_guard<std::mutex> guard(lock);
    double time = now();
    for (auto& failure : failures) {
        // Armed is not cleared on firing. A failure deactivated through Set while still armed
        // fires again on the next step if its condition still holds.
        if (failure->armed && !failure->active && Fires(*failure, time)) {
            failure->active = 1;
            Log(kLogInfo, kModule, "Failure [%s] activated.", failure->name.c_str());
            failure->Activate();
        }
        // Hold runs on every step the failure is active, including the step in which it fired.
        if (failure->active) failure->Hold(dt);
    }
}

}  // namespace Zel
