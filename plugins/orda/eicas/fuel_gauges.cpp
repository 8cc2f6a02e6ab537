// The fuel section: centre and main tank gauges in kilograms with the LOW and IMBAL alerts of
// the main tanks, and the total. Without valid fuel data the gauges keep their ticks and names.
#include "plugins/orda/eicas/eicas_geometry.h"
#include "plugins/orda/eicas/eicas_sections.h"
#include "shared/draw/palette.h"
#include "shared/draw/text.h"

namespace Eicas {

namespace {

using namespace DrawFuncs;

// 220 degrees in radians, the fixed end of every band as TankBandStartDeg describes it.
constexpr float kBandEnd = 3.8397243f;  // 220 degrees
constexpr float kGaugeScale = 0.5f;

struct Tank {
    float quantityLb;
    float capacityLb;
    const char* name;
    const char* alert;  ///< null: none
};

void DrawTank(const Section& s, float x, float y, const Tank& tank, bool valid) {
    Orda::Canvas& c = s.canvas;
    c.Push();
    c.Translate(x, y);
    c.Scale(kGaugeScale, kGaugeScale);
    const unsigned color = tank.alert ? kColorAmber : kColorWhite;
    // The capacity check keeps TankBandStartDeg from dividing by zero. A half-full tank gives 220
    // − 130 = 90 degrees, so its band runs from 90 to 220.
    if (valid && tank.capacityLb > 0.0f) {
        const float start = TankBandStartDeg(tank.quantityLb, tank.capacityLb) * kDegToRad;
        c.SetColor(color);
        c.Sector(0.5735f, 0.0f, 0.0f, start, kBandEnd);
        // The black sector drawn over the coloured one leaves only a ring between radii 0.4951 and
        // 0.5735, so these two calls must stay in this order.
        c.SetColor(kColorBlack);
        c.Sector(0.4951f, 0.0f, 0.0f, start, kBandEnd);
    }
    c.SetColor(kColorWhite);
    // Eleven ticks 26 degrees apart span 50 to 310 degrees.
    TickRing(c, 50.0f * kDegToRad, 26.0f * kDegToRad, 11, 0.3775f, 0.5f);
    c.SetColor(kColorCyan);
    c.Print(0.1275f, 0.0f, -0.1961f, kTextCenterX | kTextCenterY, "%s", tank.name);
    if (valid) {
        // Truncated to whole kilograms, then split so the thousands and the rest print at
        // different sizes: 5000 lb is 2267 kg, shown as 2 and 267. %03d keeps 2050 kg as 2 and
        // 050.
        const int kg = static_cast<int>(tank.quantityLb * kKgPerLb);
        c.SetColor(color);
        c.Print(0.1373f, -0.1029f, 0.1422f, kTextRight, "%d", kg / 1000);
        c.Print(0.1127f, -0.06863f, 0.1422f, 0, "%03d", kg % 1000);
        if (tank.alert) c.Print(0.1127f, 0.0f, 0.3088f, kTextCenterX | kTextCenterY, "%s", tank.alert);
    }
    c.Pop();
}

}  // namespace

void DrawFuelGauges(const Section& s, const EicasInputs& in, const FuelAlerts& alerts) {
    Orda::Canvas& c = s.canvas;
    const float r = s.right;
    const DataFuel& f = in.fuel;
    const bool valid = in.fuelValid != 0;
    c.Push();
    c.Translate(r / 2.0f, 0.25f);
    // The main tanks sit 0.3 r to either side of the centre tank and 0.38 lower; only they carry
    // alert text.
    DrawTank(s, 0.0f, 0.0f, {f.centreQuantity, f.centreCapacity, "CTR", nullptr}, valid);
    DrawTank(s, -0.3f * r, 0.38f, {f.leftQuantity, f.leftCapacity, "1", FuelAlertText(alerts.leftLow, alerts.leftImbalance)},
             valid);
    DrawTank(s, 0.3f * r, 0.38f,
             {f.rightQuantity, f.rightCapacity, "2", FuelAlertText(alerts.rightLow, alerts.rightImbalance)}, valid);
    c.SetColor(kColorCyan);
    c.Print(0.055f, 0.0f, 0.35f, kTextCenterX | kTextCenterY, "FUEL");
    c.Print(0.055f, 0.0f, 0.43f, kTextCenterX | kTextCenterY, "KG");
    c.Pop();

    // TOTAL is printed in the section's own frame, after the Pop, and it is drawn even without
    // fuel data.
    c.Print(0.055f, 0.0f, 0.95f, 0, "TOTAL");
    if (!valid) return;
    // Pounds are summed before a single conversion, so the total can differ from the sum of the
    // three truncated tank readouts.
    const int totalKg = static_cast<int>((f.leftQuantity + f.rightQuantity + f.centreQuantity) * kKgPerLb);
    c.SetColor(kColorWhite);
    c.Print(0.06865f, 0.4f, 0.95f, kTextRight, "%d", totalKg / 1000);
    c.Print(0.05635f, 0.41f, 0.95f, 0, "%03d", totalKg % 1000);
}

}  // namespace Eicas
