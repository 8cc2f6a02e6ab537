// POS INIT, POS REF and POS SHIFT: the reference airport, UTC time and the inertial position the
// pilot sets (written into block 58), then the position of every sensor.
#pragma once

#include <string>

#include "plugins/kov/pages/page.h"

namespace PEX {

/// Latitude and longitude (degrees) of a position entry: "N4723.4E00832.1", or the page's own
/// position text "N47°23.4 E008°32.1" copied from a line. False when the text is neither or out
/// of range (beyond the poles or 180°, 60 minutes or more).
bool ParsePositionEntry(const std::string& text, double* latitudeDeg, double* longitudeDeg);

class PagePos : public Page {
public:
    explicit PagePos(PEXUnit* unit);
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

private:
    void RenderInit();
    void RenderReference();
    void RenderShift();
    void InitKey(int32_t key);
    void EnterReferenceAirport();
    void EnterIrsPosition();
    /// Puts the text of a record into the scratchpad, blanks around it removed; nothing when the
    /// line is empty.
    void CopyLine(int record);
};

}  // namespace PEX
