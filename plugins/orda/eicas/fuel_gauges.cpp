// The fuel section: centre and main tank gauges in kilograms with the LOW and IMBAL alerts of
// the main tanks, and the total. Without valid fuel data the gauges keep their ticks and names.
#include <GL/gl.h>

#include "plugins/orda/eicas/eicas_geometry.h"
#include "plugins/orda/eicas/eicas_sections.h"
#include "shared/draw/draw_funcs.h"

namespace Eicas {

namespace {

using namespace DrawFuncs;

constexpr float kBandEnd = 3.8397243f;  // 220 degrees
constexpr float kGaugeScale = 0.5f;

struct Tank {
    float quantityLb;
    float capacityLb;
    const char* name;
    const char* alert;  ///< null: none
};

void DrawTank(const Section& s, float x, float y, const Tank& tank, bool valid) {
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glScalef(kGaugeScale, kGaugeScale, 1.0f);
    const unsigned color = tank.alert ? kColorAmber : kColorWhite;
    if (valid && tank.capacityLb > 0.0f) {
        const float start = TankBandStartDeg(tank.quantityLb, tank.capacityLb) * kDegToRad;
        setColor(color);
        fillSector(0.5735f, 0.0f, 0.0f, start, kBandEnd);
        setColor(kColorBlack);
        fillSector(0.4951f, 0.0f, 0.0f, start, kBandEnd);
    }
    setColor(kColorWhite);
    TickRing(50.0f * kDegToRad, 26.0f * kDegToRad, 11, 0.3775f, 0.5f);
    setColor(kColorCyan);
    glPrint(s.font, 0.1275f, 0.0f, -0.1961f, kTextCenterX | kTextCenterY, "%s", tank.name);
    if (valid) {
        const int kg = static_cast<int>(tank.quantityLb * kKgPerLb);
        setColor(color);
        glPrint(s.font, 0.1373f, -0.1029f, 0.1422f, kTextRight, "%d", kg / 1000);
        glPrint(s.font, 0.1127f, -0.06863f, 0.1422f, 0, "%03d", kg % 1000);
        if (tank.alert) glPrint(s.font, 0.1127f, 0.0f, 0.3088f, kTextCenterX | kTextCenterY, "%s", tank.alert);
    }
    glPopMatrix();
}

}  // namespace

void DrawFuelGauges(const Section& s, const EicasInputs& in, const FuelAlerts& alerts) {
    const float r = s.right;
    const DataFuel& f = in.fuel;
    const bool valid = in.fuelValid != 0;
    glPushMatrix();
    glTranslatef(r / 2.0f, 0.25f, 0.0f);
    DrawTank(s, 0.0f, 0.0f, {f.centreQuantity, f.centreCapacity, "CTR", nullptr}, valid);
    DrawTank(s, -0.3f * r, 0.38f, {f.leftQuantity, f.leftCapacity, "1", FuelAlertText(alerts.leftLow, alerts.leftImbalance)},
             valid);
    DrawTank(s, 0.3f * r, 0.38f,
             {f.rightQuantity, f.rightCapacity, "2", FuelAlertText(alerts.rightLow, alerts.rightImbalance)}, valid);
    setColor(kColorCyan);
    glPrint(s.font, 0.055f, 0.0f, 0.35f, kTextCenterX | kTextCenterY, "FUEL");
    glPrint(s.font, 0.055f, 0.0f, 0.43f, kTextCenterX | kTextCenterY, "KG");
    glPopMatrix();

    setColor(kColorCyan);
    glPrint(s.font, 0.055f, 0.0f, 0.95f, 0, "TOTAL");
    if (!valid) return;
    const int totalKg = static_cast<int>((f.leftQuantity + f.rightQuantity + f.centreQuantity) * kKgPerLb);
    setColor(kColorWhite);
    glPrint(s.font, 0.06865f, 0.4f, 0.95f, kTextRight, "%d", totalKg / 1000);
    glPrint(s.font, 0.05635f, 0.41f, 0.95f, 0, "%03d", totalKg % 1000);
}

}  // namespace Eicas
