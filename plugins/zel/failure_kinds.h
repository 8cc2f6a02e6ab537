// The kinds of failure: each acts on the simulator when it begins, while it lasts and when it ends,
// by toggling one of the simulator's failure events, forcing a variable, or freezing a surface.
#pragma once

#include <cstdint>

#include "plugins/zel/data_update_request.h"
#include "plugins/zel/flight_data_record.h"
#include "plugins/zel/simulation_command.h"
#include "plugins/zel/simulator_writer.h"
#include "varnel/data_failures.h"
#include "varnel/data_flight_controls.h"

namespace Zel {

/// What failures act on.
struct FailureContext {
    // Receives the event pushes of the toggle failures.
    EventQueue& events;
    // Takes the engine-fire and surface writes.
    SimulatorWriter& writer;
    // The frozen-surface failures read their captured positions from here.
    const FlightDataRecord& record;
    /// Block 51, whose statuses only failures write.
    DataFlightControls& controls;
};

// Every failure keeps a reference to one shared FailureContext, so the context and the block-51
// record it points to must outlive every failure made from it.
class FailureBase : public DataFailures::Failure {
public:
    // Sets the inherited name; each subclass here passes a string literal.
    FailureBase(FailureContext& context, const char* failureName) : context(context) { name = failureName; }
    virtual ~FailureBase() = default;
    FailureBase(const FailureBase&) = delete;
    FailureBase& operator=(const FailureBase&) = delete;

    /// Once per step while active; dt in seconds.
    virtual void Hold(float dt) { (void)dt; }
    // The base versions do nothing, so each kind overrides only the phases it acts in.
    virtual void Activate() {}
    virtual void Deactivate() {}

    /// When a timed condition fires, in seconds of the program's monotonic clock.
    double fireTime = 0.0;

protected:
    // A reference: the failure holds no copy of the context.
    FailureContext& context;
};

/// A simulator failure event toggled on and toggled back.
class ToggleEventFailure : public FailureBase {
public:
    // Activate and Deactivate push the same event with data 1, so returning to the starting state
    // relies on the two calls alternating.
    ToggleEventFailure(FailureContext& context, const char* name, SimCommandEvent event)
        : FailureBase(context, name), event(event) {}
    void Activate() override { context.events.Push(event, 1); }
    void Deactivate() override { context.events.Push(event, 1); }

private:
    SimCommandEvent event;
};

// The six toggle kinds differ only in their name and event.
class EngineLeftFailure : public ToggleEventFailure {
public:
    explicit EngineLeftFailure(FailureContext& c) : ToggleEventFailure(c, "Left Engine", kEventToggleEngine1Failure) {}
};
class EngineRightFailure : public ToggleEventFailure {
public:
    explicit EngineRightFailure(FailureContext& c) : ToggleEventFailure(c, "Right Engine", kEventToggleEngine2Failure) {}
};
class BreakLeftFailure : public ToggleEventFailure {
public:
    explicit BreakLeftFailure(FailureContext& c) : ToggleEventFailure(c, "Left Break", kEventToggleLeftBrakeFailure) {}
};
class BreakRightFailure : public ToggleEventFailure {
public:
    explicit BreakRightFailure(FailureContext& c) : ToggleEventFailure(c, "Right Break", kEventToggleRightBrakeFailure) {}
};
class PitotTubeBlockageFailure : public ToggleEventFailure {
public:
    explicit PitotTubeBlockageFailure(FailureContext& c)
        : ToggleEventFailure(c, "Pitot Tube Blockage", kEventTogglePitotBlockage) {}
};
class StaticPortBlockageFailure : public ToggleEventFailure {
public:
    explicit StaticPortBlockageFailure(FailureContext& c)
        : ToggleEventFailure(c, "Static Port Blockage", kEventToggleStaticPortBlockage) {}
};

/// An engine fire forced on and put out again.
class EngineFireFailure : public FailureBase {
public:
    // engine is 0 for the left engine and 1 for the right, as the two subclasses pass, and it goes
    // to the writer unchanged.
    EngineFireFailure(FailureContext& context, const char* name, int engine) : FailureBase(context, name), engine(engine) {}
    void Activate() override { context.writer.WriteEngineFire(engine, 1); }
    void Deactivate() override { context.writer.WriteEngineFire(engine, 0); }

private:
    int engine;
};

class EngineFireLeftFailure : public EngineFireFailure {
public:
    explicit EngineFireLeftFailure(FailureContext& c) : EngineFireFailure(c, "Left Engine Fire", 0) {}
};
class EngineFireRightFailure : public EngineFireFailure {
public:
    explicit EngineFireRightFailure(FailureContext& c) : EngineFireFailure(c, "Right Engine Fire", 1) {}
};

/// A surface, flap or gear frozen where it was when the failure began: the position is captured
/// then and written back every step. Surfaces with a status in block 51 show 2 while frozen.
class FrozenSurfaceFailure : public FailureBase {
public:
    // status1 and status2 are optional block-51 entries; Activate and Deactivate skip null ones.
    FrozenSurfaceFailure(FailureContext& context, const char* name, FlightVariable row, SurfaceVariable surface,
                         ControlSurface* status1 = nullptr, ControlSurface* status2 = nullptr)
        : FailureBase(context, name), row(row), surface(surface), statuses{status1, status2} {}
    void Activate() override;
    void Hold(float dt) override;
    void Deactivate() override;

    // Public and set in Activate; it keeps its last value after the failure ends.
    float captured = 0.0f;

private:
    // The record row, read once at activation.
    FlightVariable row;
    // The write definition through which Hold sends the captured value; it must name the same
    // variable as row.
    SurfaceVariable surface;
    // Pointers into the block-51 record, taken from context.controls at construction.
    ControlSurface* statuses[2];
};

// Each frozen kind pairs a record row with the surface write for the same variable, so the
// captured value goes back unchanged.
class FlapLeftFailure : public FrozenSurfaceFailure {
public:
    explicit FlapLeftFailure(FailureContext& c)
        : FrozenSurfaceFailure(c, "Left Trailing Edge Flaps", kTrailingEdgeFlapsLeftPercent, kSurfaceTrailingEdgeFlapsLeft) {}
};
class FlapRightFailure : public FrozenSurfaceFailure {
public:
    explicit FlapRightFailure(FailureContext& c)
        : FrozenSurfaceFailure(c, "Right Trailing Edge Flaps", kTrailingEdgeFlapsRightPercent,
                               kSurfaceTrailingEdgeFlapsRight) {}
};
class FlapLeftLeadingFailure : public FrozenSurfaceFailure {
public:
    explicit FlapLeftLeadingFailure(FailureContext& c)
        : FrozenSurfaceFailure(c, "Left Leading Edge Flaps", kLeadingEdgeFlapsLeftPercent, kSurfaceLeadingEdgeFlapsLeft) {}
};
class FlapRightLeadingFailure : public FrozenSurfaceFailure {
public:
    explicit FlapRightLeadingFailure(FailureContext& c)
        : FrozenSurfaceFailure(c, "Right Leading Edge Flaps", kLeadingEdgeFlapsRightPercent,
                               kSurfaceLeadingEdgeFlapsRight) {}
};
// Both ailerons show status 2 while frozen, though only one aileron variable is captured and
// written.
class AileronFailure : public FrozenSurfaceFailure {
public:
    explicit AileronFailure(FailureContext& c)
        : FrozenSurfaceFailure(c, "Ailerons", kAileronPosition, kSurfaceAileron, &c.controls.leftAileron,
                               &c.controls.rightAileron) {}
};
// Rudder, elevator, ailerons and spoilers are the only frozen kinds with statuses; the trims,
// flaps and gear change nothing in block 51.
class RudderFailure : public FrozenSurfaceFailure {
public:
    explicit RudderFailure(FailureContext& c)
        : FrozenSurfaceFailure(c, "Rudder", kRudderPosition, kSurfaceRudder, &c.controls.rudder) {}
};
class RudderTrimFailure : public FrozenSurfaceFailure {
public:
    explicit RudderTrimFailure(FailureContext& c)
        : FrozenSurfaceFailure(c, "Rudder Trim", kRudderTrimPct, kSurfaceRudderTrim) {}
};
class ElevatorFailure : public FrozenSurfaceFailure {
public:
    explicit ElevatorFailure(FailureContext& c)
        : FrozenSurfaceFailure(c, "Elevator", kElevatorPosition, kSurfaceElevator, &c.controls.elevator) {}
};
class ElevatorTrimFailure : public FrozenSurfaceFailure {
public:
    explicit ElevatorTrimFailure(FailureContext& c)
        : FrozenSurfaceFailure(c, "Elevator Trim", kElevatorTrimPosition, kSurfaceElevatorTrim) {}
};
// The spoilers freeze at the handle position, and both spoilers' statuses follow it.
class SpoilersFailure : public FrozenSurfaceFailure {
public:
    explicit SpoilersFailure(FailureContext& c)
        : FrozenSurfaceFailure(c, "Spoilers", kSpoilersHandlePosition, kSurfaceSpoilersHandle, &c.controls.leftSpoiler,
                               &c.controls.rightSpoiler) {}
};
// The gear legs freeze at their extension, which the surface row reads as a fraction (Percent Over
// 100).
class GearCenterFailure : public FrozenSurfaceFailure {
public:
    explicit GearCenterFailure(FailureContext& c)
        : FrozenSurfaceFailure(c, "Center Gear", kGearCenterPosition, kSurfaceGearCenter) {}
};
class GearLeftFailure : public FrozenSurfaceFailure {
public:
    explicit GearLeftFailure(FailureContext& c) : FrozenSurfaceFailure(c, "Left Gear", kGearLeftPosition, kSurfaceGearLeft) {}
};
class GearRightFailure : public FrozenSurfaceFailure {
public:
    explicit GearRightFailure(FailureContext& c)
        : FrozenSurfaceFailure(c, "Right Gear", kGearRightPosition, kSurfaceGearRight) {}
};

}  // namespace Zel
