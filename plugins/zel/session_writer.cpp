// Each write borrows the link for the length of one call.
#include "plugins/zel/session_writer.h"

namespace Zel {

// Reads the user aircraft id inside WithLink, so the id and the update definitions come from the
// same held link. written stays false when WithLink finds no connection or the guard below returns
// early; otherwise it carries the write's own answer.
template <typename Write>
bool SessionWriter::ToAircraft(Write write) {
    bool written = false;
    session.WithLink([&](HANDLE, DataUpdateRequest* update) {
        int32_t objectId = record.userObjectId.load();
        // Without a reply there is no aircraft to address, and without definitions nothing to write.
        if (update == nullptr || objectId < 0) return;
        written = write(*update, objectId);
    });
    return written;
}

bool SessionWriter::WritePosition(const DataSetPosition& position) {
    // Each public write only binds its arguments into a lambda that ToAircraft calls at once with
    // the current id. Capturing by reference is fine because nothing keeps the lambda past the
    // call.
    return ToAircraft([&](DataUpdateRequest& u, int32_t id) { return u.WritePosition(id, position); });
}

bool SessionWriter::WriteFuelLevels(float centre, float left, float right) {
    return ToAircraft([&](DataUpdateRequest& u, int32_t id) { return u.WriteFuelLevels(id, centre, left, right); });
}

bool SessionWriter::WriteEngineFire(int engine, int32_t value) {
    return ToAircraft([&](DataUpdateRequest& u, int32_t id) { return u.WriteEngineFire(id, engine, value); });
}

bool SessionWriter::WriteSurface(SurfaceVariable variable, float value) {
    return ToAircraft([&](DataUpdateRequest& u, int32_t id) { return u.WriteSurface(id, variable, value); });
}

bool SessionWriter::WritePayload(const float* weights, int count) {
    return ToAircraft([&](DataUpdateRequest& u, int32_t id) { return u.WritePayload(id, weights, count); });
}

bool SessionWriter::SetWeatherTheme(const std::string& theme) {
    bool sent = false;
    session.WithLink([&](HANDLE handle, DataUpdateRequest*) {
        // Global mode is set first. The && skips the theme call when that fails, and any negative
        // HRESULT counts as not sent.
        sent = SimConnect_WeatherSetModeGlobal(handle) >= 0 &&
               SimConnect_WeatherSetModeTheme(handle, theme.c_str()) >= 0;
    });
    return sent;
}

bool SessionWriter::SetWeatherObservation(int32_t seconds, const std::string& observation) {
    bool sent = false;
    session.WithLink([&](HANDLE handle, DataUpdateRequest*) {
        sent = SimConnect_WeatherSetModeGlobal(handle) >= 0 &&
               SimConnect_WeatherSetObservation(handle, static_cast<DWORD>(seconds), observation.c_str()) >= 0;
    });
    return sent;
}

// percent must hold five entries, passed in order as the five density arguments. The argument
// after the airport level is always zero.
bool SessionWriter::SetTrafficDensity(const uint32_t percent[5], uint32_t airportLevel) {
    bool sent = false;
    session.WithLink([&](HANDLE handle, DataUpdateRequest*) {
        sent = SimConnect_SetTrafficDensity(handle, percent[0], percent[1], percent[2], percent[3], percent[4],
                                            airportLevel, 0) >= 0;
    });
    return sent;
}

}  // namespace Zel
