// The traffic alert module: settings, sounds and the bus side of the step.
#include "plugins/welm/welm_module.h"

#include "varnel/config.h"
#include "varnel/data_altitude.h"
#include "varnel/data_flight_management.h"
#include "varnel/data_ids.h"
#include "varnel/data_position.h"
#include "varnel/i_system.h"
#include "plugins/welm/traffic_classifier.h"

namespace Welm {

namespace {

template <typename T>
T* ReadBlock(ISystem* system, int32_t id) {
    void* out = nullptr;
    return system->GetData(id, &out) ? static_cast<T*>(out) : nullptr;
}

}  // namespace

WelmModule::WelmModule(ISystem* system) : system(system), snapshot(std::make_unique<TrafficList>()) {
    for (int32_t& index : sounds) index = -1;
    announce.reserve(16);
    std::shared_ptr<Config::Class> settings = system ? system->GetSettings() : nullptr;
    double soundSetting = 0.0;
    if (settings && settings->GetNumber("WELMsound", &soundSetting) && soundSetting == 1.0) LoadSounds();
}

void WelmModule::LoadSounds() {
    for (int32_t i = 0; i < kAdvisoryCount; ++i)
        sounds[i] = system->LoadSound(AdvisorySoundPath(static_cast<Advisory>(i)), false, true);
}

void WelmModule::Play(Advisory advisory) {
    // A refusal (an advisory still sounding) is the host's exclusive rule at work, not an error.
    if (sounds[advisory] >= 0) system->PlaySound(sounds[advisory]);
}

void WelmModule::Stop(Advisory advisory) {
    if (sounds[advisory] >= 0) system->StopSound(sounds[advisory]);
}

void WelmModule::Step() {
    if (!system) return;
    auto* altitude = ReadBlock<DataAltitude>(system, kDataAltitude);
    auto* verticalSpeed = ReadBlock<DataVerticalSpeed>(system, kDataVerticalSpeed);
    auto* management = ReadBlock<DataFlightManagement>(system, kDataFlightManagement);
    auto* radioAltitude = ReadBlock<DataRadioAltitude>(system, kDataRadioAltitude);
    auto* position = ReadBlock<DataPosition>(system, kDataPosition);
    if (!altitude || !verticalSpeed || !management || !radioAltitude || !position) {
        picture.Invalidate();
        return;
    }
    OwnAircraft own;
    own.latitudeDeg = management->latitude;
    own.longitudeDeg = management->longitude;
    // The traffic list holds true altitudes; the indicated one differs by the altimeter setting.
    own.altitudeFt = altitude->altitude;
    own.verticalSpeedFpm = verticalSpeed->verticalSpeed;
    own.radioAltitudeFt = radioAltitude->radioAltitude;
    own.onGround = position->onGround != 0;

    DataTrafficQuery query;
    query.buffer = snapshot.get();
    bool queried = system->GetData(kDataTrafficQuery, reinterpret_cast<void**>(&query)) && query.result == 1;

    announce.clear();
    picture.Update(own, *snapshot, queried, &announce);
    bool trafficStopped = false;
    for (Advisory advisory : announce) {
        // A resolution advisory must be heard at once: it cuts a "Traffic" still sounding.
        if (IsResolutionAdvisory(advisory) && !trafficStopped) {
            Stop(kAdvisoryTraffic);
            trafficStopped = true;
        }
        Play(advisory);
    }
}

bool WelmModule::GetData(int32_t id, void** out) {
    if (id != kDataTraffic) return false;
    if (out) *out = &picture.Block();
    return true;
}

}  // namespace Welm
