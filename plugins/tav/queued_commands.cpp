// The queued commands' writes to the simulator link.
#include "plugins/tav/queued_commands.h"

#include "varnel/data_ids.h"
#include "varnel/i_system.h"

namespace Tav {

void CommandSetPos::Run(float) {
    if (done) return;
    system->SetData(kDataSetPosition, &position);
    done = true;
}

void CommandSimulation::Run(float) {
    if (done) return;
    DataSimulationCommand record{command, 0};
    system->SetData(kDataSimulationCommand, &record);
    done = true;
}

}  // namespace Tav
