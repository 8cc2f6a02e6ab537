// VNAV: climb, cruise and descent pages of the vertical navigation targets and the performance
// entries; the cruise altitude can be entered on the climb page.
#pragma once

#include <string>

#include "plugins/kov/pages/page.h"

struct DataFlightManagement;

namespace PEX {

struct VnavState;

class PageVNAV : public Page {
public:
    explicit PageVNAV(PEXUnit* unit);
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

private:
    void RenderClimb(const DataFlightManagement* block, const VnavState& vnav);
    void RenderCruise(const DataFlightManagement* block, const VnavState& vnav);
    void RenderDescent(const VnavState& vnav);
    void CruiseAltitudeLine(const DataFlightManagement* block);
    void TargetSpeedLine(int row, const VnavState& vnav);
};

/// The title's mode text ("ECON ", "MAX RATE ", " 280KT ", ...); empty for an unknown mode.
std::string VnavModeText(const VnavState& vnav);

}  // namespace PEX
