// The five sections of the engine display, each drawn in its own translated and scaled frame
// (set up by the screen). Render thread.
#pragma once

#include "plugins/orda/eicas/eicas_drawing.h"
#include "plugins/orda/eicas/eicas_inputs.h"
#include "plugins/orda/eicas/fuel_alerts.h"

namespace Eicas {

/// TAT, the N1 and EGT dials with their readouts, and the fuel flow.
void DrawPrimaryGauges(const Section& s, const EicasInputs& in);

/// N2 dials, oil pressure, oil temperature, oil quantity and vibration.
void DrawSecondaryData(const Section& s, const EicasInputs& in);

/// The two engine status columns with the low oil pressure annunciators.
void DrawEngineStatus(const Section& s, const EicasInputs& in);

/// The flap gauge and the leading-edge flap annunciators.
void DrawFlapGauge(const Section& s, const EicasInputs& in);

/// The tank gauges, their alerts and the total; alerts as latched for this frame.
void DrawFuelGauges(const Section& s, const EicasInputs& in, const FuelAlerts& alerts);

/// Oil pressure below this many psi lights LOW OIL PRESSURE; the limit itself is not low.
constexpr float kLowOilPressurePsi = 13.0f;

}  // namespace Eicas
