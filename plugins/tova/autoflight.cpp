// The autoflight object's start values, its reads of the simulator link's blocks and its sends.
#include "plugins/tova/autoflight.h"

#include <chrono>
#include <cmath>

#include "varnel/data_ids.h"
#include "varnel/data_sim_commands.h"

namespace Tova {

namespace {

// Looks up one block by its ID through GetData and casts the pointer it returns to T without
// checking the type, so the ID must match T. With no system, or when GetData fails, it returns
// null, which Fetch stores as a missing block.
template <typename T>
const T* Read(ISystem* system, int32_t id) {
    if (system == nullptr) return nullptr;
    void* out = nullptr;
    if (!system->GetData(id, &out)) return nullptr;
    return static_cast<const T*>(out);
}

}  // namespace

double SteadySeconds() {
    using namespace std::chrono;
    // The value is seconds since the steady clock's epoch, so only differences mean anything. An
    // example is clock() minus levelChangeStart in the annunciation's 8-second thrust hold.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float WrapDegrees180(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    // std::remainder rounds the quotient to the nearest whole number, and halves go to the even
    // one. So 190 gives -170, and 540 gives 540 - 720 = -180, which the next line turns into 180.
    // A NaN or infinite difference gives 0, which is no error at all.
    float wrapped = std::remainder(degrees, 360.0f);
    return wrapped == -180.0f ? 180.0f : wrapped;
}

// The position and radio altitude blocks are optional and not checked here. Each of the other
// seven must be present with data, because ComputeBars and ModeLogic dereference them without
// further checks.
bool AircraftInputs::Complete() const {
    return attitude && attitude->valid && simAutopilot && simAutopilot->valid && heading && heading->valid &&
           altitude && altitude->valid && airspeed && airspeed->valid && verticalSpeed && verticalSpeed->valid &&
           navReceiver && navReceiver->valid;
}

float AircraftInputs::RadioAltitude() const {
    // A missing radio altitude reads as 0. In the TOGA bands 0 lands in the lowest band, which is
    // thrust hold in the annunciation.
    return radioAltitude && radioAltitude->valid ? radioAltitude->radioAltitude : 0.0f;
}

// The constructor's Evaluate call uses empty inputs: no simulator block and no altitude. So no
// capture is judged, and the status reads FD because the left flight director starts on.
Autoflight::Autoflight(ISystem* system, Clock clock) : system(system), clock(std::move(clock)) {
    mcp.valid = 1;
    mcp.speed = 200.0f;
    mcp.mach = 0.0f;
    mcp.altitude = 10000.0f;
    mcp.verticalSpeed = 0.0f;
    mcp.heading = 0.0f;
    mcp.course1 = 0.0f;
    mcp.course2 = 0.0f;
    mcp.bankLimit = 30;
    mcp.flightDirectorLeft = 1;
    mcp.flightDirectorRight = 0;
    mcp.spare2 = 1;
    mcp.spare3 = 0;
    // Block 35 shows the start lamps before the first step.
    Evaluate(AircraftInputs{});
}

AircraftInputs Autoflight::Fetch() const {
    // Each block is read afresh on every call, so a block the link stops providing becomes null on
    // the next read.
    AircraftInputs in;
    in.attitude = Read<DataAttitude>(system, kDataAttitude);
    in.simAutopilot = Read<DataMcp>(system, kDataSimAutopilot);
    in.heading = Read<DataHeading>(system, kDataHeading);
    in.altitude = Read<DataAltitude>(system, kDataAltitude);
    in.airspeed = Read<DataAirspeed>(system, kDataAirspeed);
    in.verticalSpeed = Read<DataVerticalSpeed>(system, kDataVerticalSpeed);
    in.navReceiver = Read<DataNavReceiver>(system, kDataNavReceiver);
    in.position = Read<DataPosition>(system, kDataPosition);
    in.radioAltitude = Read<DataRadioAltitude>(system, kDataRadioAltitude);
    return in;
}

void Autoflight::Send(int32_t command, float value) {
    // With no system this does nothing. Otherwise the {command, value} record is handed to SetData
    // by address under ID 21.
    if (system == nullptr) return;
    DataAutopilotCommand record;
    record.command = command;
    record.value = value;
    system->SetData(kDataAutopilotCommand, &record);
}

void Autoflight::Step() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // The order matters. Evaluate runs first because it tolerates missing blocks. The bars and the
    // mode logic dereference every required block, so they only run once Complete() holds.
    AircraftInputs in = Fetch();
    // The modes are judged here, whoever reads block 35 and however often; without the link's
    // data only what the lamps alone decide changes.
    Evaluate(in);
    if (!in.Complete()) return;
    // flightDirectorOn follows the left flight director only. When it is off, the bars keep their
    // last values.
    flightDirector.flightDirectorOn = mcp.flightDirectorLeft;
    if (mcp.flightDirectorLeft) {
        flightDirector.computed = 1;
        ComputeBars(in);
    }
    ModeLogic(in);
}

}  // namespace Tova
