// Block fetching of the engine display.
#include "plugins/orda/eicas/eicas_inputs.h"

#include "varnel/data_air_data.h"
#include "varnel/data_ids.h"
#include "varnel/i_system.h"

namespace Eicas {

namespace {

template <typename Block>
const Block* Fetch(ISystem* system, int32_t id) {
    // A null host and a failed GetData both give null, so each caller treats a block that cannot
    // be fetched the same way as one that is not provided.
    void* block = nullptr;
    if (!system || !system->GetData(id, &block)) return nullptr;
    return static_cast<const Block*>(block);
}

}  // namespace

void FetchEicasInputs(ISystem* system, EicasInputs& inputs) {
    const DataAirData* airData = Fetch<DataAirData>(system, kDataAirData);
    const DataEngines* engines = Fetch<DataEngines>(system, kDataEngines);
    const DataFlaps* flaps = Fetch<DataFlaps>(system, kDataFlaps);
    const DataFuel* fuel = Fetch<DataFuel>(system, kDataFuel);

    // Each flag is 1 only when the block came back and reports itself valid. Its fields are read
    // through the block only then; otherwise they are set to their defaults, so no earlier step's
    // values survive in inputs.
    inputs.airDataValid = airData && airData->valid ? 1 : 0;
    // Only the temperature: the weather text beside it is the provider's to guard.
    inputs.totalAirTemperature = inputs.airDataValid ? airData->totalAirTemperature : 0.0f;

    inputs.enginesValid = engines && engines->valid ? 1 : 0;
    for (int i = 0; i < 2; ++i) inputs.engine[i] = inputs.enginesValid ? engines->engine[i] : EngineRecord{};

    inputs.flapsValid = flaps && flaps->valid ? 1 : 0;
    inputs.flaps = inputs.flapsValid ? *flaps : DataFlaps{};

    inputs.fuelValid = fuel && fuel->valid ? 1 : 0;
    inputs.fuel = inputs.fuelValid ? *fuel : DataFuel{};
}

}  // namespace Eicas
