// Registering the write definitions and sending the writes.
#include "plugins/zel/data_update_request.h"

#include <cstdio>

namespace Zel {

namespace {

// One simulation variable's name and unit for a surface write definition.
struct SurfaceRow {
    const char* name;
    const char* unit;
};

// Indexed by SurfaceVariable: row i is the variable behind enum value i, so adding a surface means
// adding a row here at the same place.
const SurfaceRow kSurfaceRows[kSurfaceVariableCount] = {
    {"TRAILING EDGE FLAPS LEFT PERCENT", "Percent Over 100"},
    {"TRAILING EDGE FLAPS RIGHT PERCENT", "Percent Over 100"},
    {"LEADING EDGE FLAPS LEFT PERCENT", "Percent Over 100"},
    {"LEADING EDGE FLAPS RIGHT PERCENT", "Percent Over 100"},
    {"GEAR CENTER POSITION", "Percent Over 100"},
    {"GEAR LEFT POSITION", "Percent Over 100"},
    {"GEAR RIGHT POSITION", "Percent Over 100"},
    {"AILERON POSITION", "Position"},
    {"RUDDER POSITION", "Position"},
    {"ELEVATOR POSITION", "Position"},
    {"ELEVATOR TRIM POSITION", "Radians"},
    {"RUDDER TRIM PCT", "Percent over 100"},
    {"SPOILERS HANDLE POSITION", "Percent over 100"},
};

// The fuel write's bytes, in the same order in which the fuel definition adds its three tank
// levels; the assert checks for three floats with no padding.
struct FuelLevels {
    float centre;
    float left;
    float right;
};
static_assert(sizeof(FuelLevels) == 12, "the fuel write is 12 bytes");

}  // namespace

// Each definition takes a fresh id from the process-wide counter, so its ids differ from the
// previous session's. Fields are added in the byte order of the data sent later: the position
// definition is two doubles, five floats and three 32-bit ints, which DataSetPosition must match
// because WritePosition sends it whole.
void DataUpdateRequest::Register() {
    auto add = [this](DWORD definition, const char* name, const char* unit, SIMCONNECT_DATATYPE type) {
        SimConnect_AddToDataDefinition(handle, definition, name, unit, type, 0.0f, SIMCONNECT_UNUSED);
    };
    positionDefinition = NextDefinitionId();
    add(positionDefinition, "PLANE LATITUDE", "degrees", SIMCONNECT_DATATYPE_FLOAT64);
    add(positionDefinition, "PLANE LONGITUDE", "degrees", SIMCONNECT_DATATYPE_FLOAT64);
    add(positionDefinition, "PLANE ALT ABOVE GROUND", "Feet", SIMCONNECT_DATATYPE_FLOAT32);
    add(positionDefinition, "PLANE PITCH DEGREES", "degrees", SIMCONNECT_DATATYPE_FLOAT32);
    add(positionDefinition, "PLANE BANK DEGREES", "degrees", SIMCONNECT_DATATYPE_FLOAT32);
    add(positionDefinition, "PLANE HEADING DEGREES TRUE", "degrees", SIMCONNECT_DATATYPE_FLOAT32);
    add(positionDefinition, "AIRSPEED TRUE", "Knots", SIMCONNECT_DATATYPE_FLOAT32);
    add(positionDefinition, "GEAR HANDLE POSITION", "bool", SIMCONNECT_DATATYPE_INT32);
    add(positionDefinition, "FLAPS HANDLE INDEX", "Number", SIMCONNECT_DATATYPE_INT32);
    add(positionDefinition, "SIM ON GROUND", "Bool", SIMCONNECT_DATATYPE_INT32);

    fuelDefinition = NextDefinitionId();
    add(fuelDefinition, "FUEL TANK CENTER LEVEL", "Percent Over 100", SIMCONNECT_DATATYPE_FLOAT32);
    add(fuelDefinition, "FUEL TANK LEFT MAIN LEVEL", "Percent Over 100", SIMCONNECT_DATATYPE_FLOAT32);
    add(fuelDefinition, "FUEL TANK RIGHT MAIN LEVEL", "Percent Over 100", SIMCONNECT_DATATYPE_FLOAT32);

    // Each engine's fire gets its own definition, so one engine can be set without writing the
    // other.
    const char* const fires[2] = {"ENG ON FIRE:1", "ENG ON FIRE:2"};
    for (int i = 0; i < 2; ++i) {
        fireDefinitions[i] = NextDefinitionId();
        add(fireDefinitions[i], fires[i], "Bool", SIMCONNECT_DATATYPE_INT32);
    }
    // One definition per surface, each a single float, so WriteSurface sends exactly four bytes.
    for (int i = 0; i < kSurfaceVariableCount; ++i) {
        surfaceDefinitions[i] = NextDefinitionId();
        add(surfaceDefinitions[i], kSurfaceRows[i].name, kSurfaceRows[i].unit, SIMCONNECT_DATATYPE_FLOAT32);
    }
}

namespace {

// SimConnect_SetDataOnSimObject returns an HRESULT, and a negative one means failure; the
// const_cast only meets the call's non-const data parameter.
bool Write(HANDLE handle, DWORD definition, int32_t objectId, DWORD size, const void* data) {
    return SimConnect_SetDataOnSimObject(handle, definition, static_cast<SIMCONNECT_OBJECT_ID>(objectId), 0, 0, size,
                                         const_cast<void*>(data)) >= 0;
}

}  // namespace

bool DataUpdateRequest::WritePosition(int32_t objectId, const DataSetPosition& position) {
    return Write(handle, positionDefinition, objectId, sizeof(position), &position);
}

bool DataUpdateRequest::WriteFuelLevels(int32_t objectId, float centre, float left, float right) {
    FuelLevels levels{centre, left, right};
    return Write(handle, fuelDefinition, objectId, sizeof(levels), &levels);
}

bool DataUpdateRequest::WriteEngineFire(int32_t objectId, int engine, int32_t value) {
    // Guards the index into fireDefinitions.
    if (engine < 0 || engine > 1) return false;
    return Write(handle, fireDefinitions[engine], objectId, sizeof(value), &value);
}

bool DataUpdateRequest::WriteSurface(int32_t objectId, SurfaceVariable variable, float value) {
    // The enum is int-based, so an out-of-range value cast into it is refused before it is used as
    // an index.
    if (variable < 0 || variable >= kSurfaceVariableCount) return false;
    return Write(handle, surfaceDefinitions[variable], objectId, sizeof(value), &value);
}

bool DataUpdateRequest::WritePayload(int32_t objectId, const float* weights, int count) {
    if (count <= 0 || count > DataSetPayload::kStations) return false;
    // A new definition is built on every call, for exactly count stations numbered from 1: count 3
    // adds stations 1, 2 and 3 and sends 12 bytes from weights.
    DWORD definition = NextDefinitionId();
    char name[40];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(name, sizeof(name), "PAYLOAD STATION WEIGHT:%d", i);
        SimConnect_AddToDataDefinition(handle, definition, name, "Pounds", SIMCONNECT_DATATYPE_FLOAT32, 0.0f,
                                       SIMCONNECT_UNUSED);
    }
    bool written = Write(handle, definition, objectId, static_cast<DWORD>(count * sizeof(float)), weights);
    // One definition per call: the simulator need not keep them all.
    SimConnect_ClearDataDefinition(handle, definition);
    return written;
}

}  // namespace Zel
