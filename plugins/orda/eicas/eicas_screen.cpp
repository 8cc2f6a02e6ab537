// Layout of the engine display: five sections, each in its own translated and scaled frame with
// its own right bound.
#include "plugins/orda/eicas/eicas_screen.h"

#include <memory>

#include "plugins/orda/eicas/eicas_sections.h"
#include "varnel/i_system.h"

namespace {

// The display units' text font.
constexpr int32_t kTextFont = 0;

template <typename DrawSection>
void InSection(Orda::Canvas& canvas, float x, float y, float scale, float right, DrawSection draw) {
    canvas.Push();
    canvas.Translate(x, y);
    canvas.Scale(scale, scale);
    draw(Eicas::Section{canvas, right});
    canvas.Pop();
}

}  // namespace

EicasScreen::EicasScreen(ISystem* system) : MultiFunctionDisplayScreen(system) {}

void EicasScreen::Simulate(float) {
    // Fetching into a local keeps the host calls outside lock_, so Draw waits only for the copy.
    Eicas::EicasInputs fetched;
    Eicas::FetchEicasInputs(System(), fetched);
    std::lock_guard<std::mutex> guard(lock_);
    inputs_ = fetched;
}

void EicasScreen::ToggleSecondaryData() {
    bool shown = secondaryData_.load();
    // If another thread flips the flag between the load and the exchange, the exchange fails,
    // reloads shown and retries, so two toggles from different threads cancel out and neither is
    // lost.
    while (!secondaryData_.compare_exchange_weak(shown, !shown)) {
    }
}

Eicas::FuelAlerts EicasScreen::FuelAlerts() const {
    std::lock_guard<std::mutex> guard(lock_);
    return alerts_;
}

void EicasScreen::Draw() {
    Eicas::EicasInputs in;
    Eicas::FuelAlerts alerts;
    {
        // The latch update is under lock_ too, because FuelAlerts() reads alerts_ from any thread.
        // The latches therefore advance once per draw, not once per simulation step.
        std::lock_guard<std::mutex> guard(lock_);
        in = inputs_;
        // Latches follow only real quantities: a tank not yet reported is not a low tank.
        if (in.fuelValid) Eicas::UpdateFuelAlerts(alerts_, in.fuel.leftQuantity, in.fuel.rightQuantity);
        alerts = alerts_;
    }
    const float R = Right();
    using namespace Eicas;
    std::lock_guard<std::mutex> drawing(canvasLock_);
    Orda::Canvas& canvas = canvas_;
    canvas.Begin(System() ? System()->GetFont(kTextFont) : nullptr);
    // Right bound times scale is 0.5 for the primary, status and fuel sections (0.445 × 1.1235955,
    // 0.31 × 1.6129032, 0.22 × 2.2727273), so each spans R / 2 on the page. The flap gauge's 0.2 ×
    // 1.61 spans 0.322 R from 0.603 R.
    InSection(canvas, 0.0f, 0.0f, 0.445f, R * 1.1235955f, [&](const Section& s) { DrawPrimaryGauges(s, in); });
    if (secondaryData_.load())
        InSection(canvas, 0.0f, 0.365f, 0.445f, R * 1.1235955f, [&](const Section& s) { DrawSecondaryData(s, in); });
    InSection(canvas, R / 2.0f, 0.01f, 0.31f, R * 1.6129032f, [&](const Section& s) { DrawEngineStatus(s, in); });
    InSection(canvas, 0.603f * R, 0.435f, 0.2f, R * 1.61f, [&](const Section& s) { DrawFlapGauge(s, in); });
    InSection(canvas, R / 2.0f, 0.78f, 0.22f, R * 2.2727273f,
              [&](const Section& s) { DrawFuelGauges(s, in, alerts); });
    canvas.Finish();
}
