// The traffic alert plug-in's single object: reads the own aircraft and the traffic list from
// the bus each step, keeps block 42 and plays the advisories through the host's sounds.
// Everything runs on the simulation thread; block 42 is read by render threads without a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plugins/welm/advisory_sounds.h"
#include "plugins/welm/traffic_picture.h"
#include "varnel/data_world_queries.h"

class ISystem;

namespace Welm {

class WelmModule {
public:
    /// Loads the advisory sounds when the setting "WELMsound" is 1; otherwise every sound index
    /// stays -1 and nothing is ever played.
    explicit WelmModule(ISystem* system);

    void Step();
    /// Block 42; any other id false.
    bool GetData(int32_t id, void** out);

    int32_t SoundIndex(Advisory advisory) const { return sounds[advisory]; }
    const DataTraffic& Block() const { return picture.Block(); }

private:
    void LoadSounds();
    void Play(Advisory advisory);
    void Stop(Advisory advisory);

    ISystem* system;
    TrafficPicture picture;
    std::unique_ptr<TrafficList> snapshot;  // the query's buffer, kept between steps
    int32_t sounds[kAdvisoryCount];
    std::vector<Advisory> announce;
};

}  // namespace Welm
