// The commands by ID: what each queues or writes.
#include "plugins/zel/simulator_commands.h"

#include <algorithm>
#include <cmath>

#include "plugins/zel/autopilot_commands.h"
#include "shared/debug/debug.h"
#include "plugins/zel/state_conversions.h"
#include "varnel/data_ids.h"

namespace Zel {

namespace {

constexpr int32_t kSlewRate = 2000;

/// A density fraction as the simulator's whole percentage; out-of-range input is held to 0..100.
uint32_t Percent(float fraction) {
    // The negated test also sends NaN to zero. Values above 1 are held at 100, and the product is
    // truncated, so 0.257 gives 25.
    if (!(fraction > 0.0f)) return 0;
    return static_cast<uint32_t>(std::min(fraction, 1.0f) * 100.0f);
}

// Maps a fraction onto six airport levels by strict thresholds: 0.5 gives 2, 0.8 itself gives 3,
// and anything above 0.95 gives 5. NaN falls through to 0.
uint32_t AirportLevel(float e) {
    if (e > 0.95f) return 5;
    if (e > 0.8f) return 4;
    if (e > 0.6f) return 3;
    if (e > 0.4f) return 2;
    if (e > 0.2f) return 1;
    return 0;
}

}  // namespace

// Execute must have a case for every ID accepted here. An accepted ID without a case reaches the
// default and does nothing.
bool SimulatorCommands::Handles(int32_t id) {
    return id == kDataBaroSet || (id >= kDataAutopilotCommand && id <= kDataSimulationCommand) ||
           id == kDataEngineAutoStart || id == kDataSetClock;
}

void SimulatorCommands::Execute(int32_t id, const void* payload) {
    // Nothing is queued while disconnected, so commands do not pile up for a later link.
    if (payload == nullptr || !in.connected()) return;
    EventQueue& events = in.events;
    switch (id) {
    case kDataBaroSet: {
        // The simulator takes sixteenths of a hectopascal; the fraction is dropped first.
        int32_t hectopascals = TruncateToInt(static_cast<const DataBaroSet*>(payload)->hectopascals);
        events.Push(kEventKohlsmanSet, TruncateToInt(static_cast<float>(hectopascals) * 16.0f));
        break;
    }
    case kDataAutopilotCommand:
        QueueAutopilotCommand(*static_cast<const DataAutopilotCommand*>(payload), in.autopilot, events);
        break;
    case kDataSetPosition:
        in.writer.WritePosition(*static_cast<const DataSetPosition*>(payload));
        break;
    case kDataSetPushback:
        Pushback(static_cast<const DataSetPushback*>(payload)->mode);
        break;
    case kDataSetSlew:
        Slew(static_cast<const DataSetSlew*>(payload)->direction);
        break;
    case kDataSetWeatherTheme:
        in.writer.SetWeatherTheme(static_cast<const DataSetWeatherTheme*>(payload)->theme);
        break;
    case kDataSetWeather: {
        const auto* weather = static_cast<const DataSetWeather*>(payload);
        // A negative time is held at zero before the writer casts it to DWORD.
        in.writer.SetWeatherObservation(std::max(weather->seconds, 0), weather->observation);
        break;
    }
    case kDataSetTraffic:
        Traffic(*static_cast<const DataSetTraffic*>(payload));
        break;
    case kDataSetFuel:
        Fuel(*static_cast<const DataSetFuel*>(payload));
        break;
    case kDataSetPayload:
        Payload(*static_cast<const DataSetPayload*>(payload));
        break;
    case kDataSimulationCommand:
        Simulation(*static_cast<const DataSimulationCommand*>(payload));
        break;
    case kDataEngineAutoStart: {
        int32_t command = static_cast<const DataEngineAutoStart*>(payload)->command;
        if (command == 1) events.Push(kEventEngineAutoStart, 1);
        if (command == 2) events.Push(kEventEngineAutoShutdown, 1);
        break;
    }
    case kDataSetClock: {
        const auto* clock = static_cast<const DataSetClock*>(payload);
        const SimCommandEvent items[] = {kEventGearSet, kEventClockHoursSet, kEventClockMinutesSet, kEventZuluDaySet};
        // Items 1 to 4 pick the table's events in order, each with the value truncated. Any other
        // item is ignored.
        if (clock->item >= 1 && clock->item <= 4) events.Push(items[clock->item - 1], TruncateToInt(clock->value));
        break;
    }
    default:
        break;
    }
}

void SimulatorCommands::Pushback(int32_t mode) {
    EventQueue& events = in.events;
    // The tug is disabled before every mode, including unknown ones. The three moving modes then
    // toggle pushback and press their direction key.
    events.Push(kEventTugDisable, 1);
    // The simulator's tug keys: 1 swings the tail left, 2 right, 4 pushes straight, 3 stops.
    switch (mode) {
    case kPushbackStop:
        events.Push(kEventSelect3, 1);
        break;
    case kPushbackTailLeft:
    case kPushbackTailRight:
    case kPushbackStraight:
        events.Push(kEventTogglePushback, 1);
        events.Push(mode == kPushbackTailLeft ? kEventSelect1 : mode == kPushbackTailRight ? kEventSelect2 : kEventSelect4, 1);
        break;
    default:
        break;
    }
}

void SimulatorCommands::Slew(int32_t direction) {
    EventQueue& events = in.events;
    // Any direction other than off turns slew on. All four axes are zeroed first, so a new
    // direction replaces the previous one instead of adding to it. Off and unknown directions
    // leave every axis at zero.
    events.Push(direction != kSlewOff ? kEventSlewOn : kEventSlewOff, 1);
    events.Push(kEventAxisSlewSidewaysSet, 0);
    events.Push(kEventAxisSlewAheadSet, 0);
    events.Push(kEventAxisSlewHeadingSet, 0);
    events.Push(kEventAxisSlewAltSet, 0);
    // The simulator's slew axes: sideways positive to the right, ahead positive forward, heading
    // positive turning right, altitude negative upward.
    struct Axis {
        SlewDirection direction;
        SimCommandEvent event;
        int32_t rate;
    };
    const Axis axes[] = {
        {kSlewLeft, kEventAxisSlewSidewaysSet, -kSlewRate},    {kSlewRight, kEventAxisSlewSidewaysSet, kSlewRate},
        {kSlewAhead, kEventAxisSlewAheadSet, kSlewRate},       {kSlewBack, kEventAxisSlewAheadSet, -kSlewRate},
        {kSlewUp, kEventAxisSlewAltSet, -kSlewRate},           {kSlewDown, kEventAxisSlewAltSet, kSlewRate},
        {kSlewTurnLeft, kEventAxisSlewHeadingSet, -kSlewRate}, {kSlewTurnRight, kEventAxisSlewHeadingSet, kSlewRate},
    };
    // At most one entry matches, since each direction appears once.
    for (const Axis& axis : axes) {
        if (axis.direction == direction) events.Push(axis.event, axis.rate);
    }
}

void SimulatorCommands::Traffic(const DataSetTraffic& t) {
    // Ground traffic d is given twice: the simulator's fifth density has no field of its own.
    const uint32_t percent[5] = {Percent(t.airA), Percent(t.airB), Percent(t.groundC), Percent(t.groundD),
                                 Percent(t.groundD)};
    in.writer.SetTrafficDensity(percent, AirportLevel(t.airport));
}

// The capacities are stored atomically. Fuel reads them and refuses to write until all three are
// positive.
void SimulatorCommands::NoteTankCapacities(const DataFuel& fuel) {
    centreCapacity.store(fuel.centreCapacity);
    leftCapacity.store(fuel.leftCapacity);
    rightCapacity.store(fuel.rightCapacity);
}

void SimulatorCommands::Fuel(const DataSetFuel& f) {
    float centre = centreCapacity.load();
    float left = leftCapacity.load();
    float right = rightCapacity.load();
    if (!(centre > 0.0f) || !(left > 0.0f) || !(right > 0.0f)) {
        Log(kLogError, "ZEL", "Fuel not set: a tank capacity is unknown.");
        return;
    }
    // Levels go out as fractions of each tank's capacity, so 2000 in a 4000 tank writes 0.5.
    in.writer.WriteFuelLevels(f.centre / centre, f.left / left, f.right / right);
}

void SimulatorCommands::Payload(const DataSetPayload& p) {
    int count = p.count;
    // Counts above the station array are cut with a warning. Zero or negative counts write
    // nothing.
    if (count > DataSetPayload::kStations) {
        Log(kLogWarning, "ZEL", "Payload station count %d cut to %d.", count, DataSetPayload::kStations);
        count = DataSetPayload::kStations;
    }
    if (count <= 0) return;
    in.writer.WritePayload(p.weights, count);
}

// Rates change in powers of two. Both rates pass through log2 and are truncated, and the
// difference is sent as that many increase or decrease events. From 1 to 8 sends three increases;
// from 4 to 1 sends two decreases. A request of 6 counts as 4.
bool SimulatorCommands::QueueSimulationRate(float current, int32_t requested, EventQueue& events) {
    // NaN, infinite, zero or negative current rates and non-positive requests are refused before
    // log2 sees them.
    if (!(current > 0.0f) || !std::isfinite(current) || requested <= 0) return false;
    int from = static_cast<int>(std::log2(current));
    int to = static_cast<int>(std::log2(static_cast<double>(requested)));
    for (int i = from; i < to; ++i) events.Push(kEventSimRateIncr, 1);
    for (int i = to; i < from; ++i) events.Push(kEventSimRateDecr, 1);
    return true;
}

void SimulatorCommands::Simulation(const DataSimulationCommand& command) {
    EventQueue& events = in.events;
    switch (command.command) {
    case 1: events.Push(kEventPauseOn, 1); break;
    case 2: events.Push(kEventPauseOff, 1); break;
    case 3: events.Push(kEventSituationReset, 1); break;
    case 4: events.Push(kEventAbort, 1); break;
    case 5: events.Push(kEventSimReset, 1); break;
    // Accepted without any event or log.
    case 6: break;
    case 7: events.Push(kEventReloadUserAircraft, 1); break;
    case 8: events.Push(kEventRefreshScenery, 1); break;
    case 9:
        // The current rate is the one the simulator last reported into the record.
        if (!QueueSimulationRate(in.record.Get(kSimulationRate), command.argument, events)) {
            Log(kLogError, "ZEL", "Simulation rate %d not set: the rates must be positive.", command.argument);
            return;
        }
        // The record keeps what the simulator reports: a rate it refuses (past its limits) must
        // not become the base of the next change.
        break;
    default:
        Log(kLogError, "ZEL", "Unknown simulation command.");
        break;
    }
}

}  // namespace Zel
