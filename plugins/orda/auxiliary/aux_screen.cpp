// Auxiliary page: the step that keeps the values and the page drawn from them.
#include "plugins/orda/auxiliary/aux_screen.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "plugins/orda/auxiliary/aux_texts.h"
#include "shared/draw/palette.h"
#include "shared/draw/primitives.h"
#include "shared/draw/text.h"
#include "varnel/data_flight_ident.h"
#include "varnel/data_flight_management.h"
#include "varnel/data_ids.h"
#include "varnel/data_radio_nav.h"
#include "varnel/i_system.h"

namespace {

// Scale of the data area under the band; Draw derives the area's right edge from its reciprocal.
constexpr float kDataScale = 0.258f;
constexpr float kBandHeight = 0.13f;
constexpr float kLabelSize = 0.0476f;
constexpr float kValueSize = 0.0714f;
constexpr float kPi = 3.14159265358979f;

// A typed pointer to the block only when there is a system and GetData succeeds, otherwise null;
// callers still check the block's own valid flag.
template <typename T>
const T* Fetch(ISystem* system, int32_t id) {
    void* out = nullptr;
    return system != nullptr && system->GetData(id, &out) ? static_cast<const T*>(out) : nullptr;
}

// snprintf cuts the text to outSize - 1 characters and terminates it, so the fixed Values arrays
// never overflow.
void CopyText(char* out, size_t outSize, const char* text) {
    std::snprintf(out, outSize, "%s", text);
}

// Immediate-mode quad in the current colour and transform.
void FillQuad(float x0, float y0, float x1, float y1) {
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

// A dial of radius 0.5 scaled by 0.518, so about 0.259 units across the current space, with a
// black face, white rim, twelve ticks and one fixed hand.
void ClockFace(float x, float y) {
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glScalef(0.518f, 0.518f, 1.0f);
    DrawFuncs::setColor(DrawFuncs::kColorBlack);
    DrawFuncs::fillCircle(0.0f, 0.0f, 0.5f);
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    DrawFuncs::drawCircle(0.0f, 0.0f, 0.5f);
    glBegin(GL_LINES);
    for (int step = 0; step < 12; ++step) {
        const float angle = static_cast<float>(step) * kPi / 6.0f;
        // Every third tick (0, 90, 180 and 270 degrees) starts further in, so the quarter marks
        // are longer.
        const float inner = step % 3 == 0 ? 0.385f : 0.43f;
        glVertex2f(inner * std::cos(angle), inner * std::sin(angle));
        glVertex2f(0.5f * std::cos(angle), 0.5f * std::sin(angle));
    }
    // The hand always points along -y from the centre; it does not follow the clock.
    glVertex2f(0.0f, 0.0f);
    glVertex2f(0.0f, -0.5f);
    glEnd();
    glPopMatrix();
}

}  // namespace

// The default clock is the wall-clock time.
AuxScreen::AuxScreen(ISystem* system) : AuxScreen(system, [] { return std::time(nullptr); }) {}

AuxScreen::AuxScreen(ISystem* system, Clock clock) : MultiFunctionDisplayScreen(system), clock_(std::move(clock)) {}

AuxScreen::Values AuxScreen::GetValues() const {
    std::lock_guard<std::mutex> guard(valuesLock_);
    return values_;
}

void AuxScreen::Simulate(float) {
    ISystem* system = System();
    const auto* transponder = Fetch<DataTransponder>(system, kDataTransponder);
    const auto* ident = Fetch<DataFlightIdent>(system, kDataFlightIdent);
    const auto* management = Fetch<DataFlightManagement>(system, kDataFlightManagement);
    // Release store paired with the acquire load in Draw, which reads the block's flight time on
    // the render thread.
    flightManagement_.store(management, std::memory_order_release);

    // Starts from the kept values, so a field whose block is missing or invalid this step keeps
    // its last value.
    Values next = GetValues();
    if (management != nullptr && management->valid != 0) {
        // The request is passed where GetData takes its out pointer; the flight number is copied
        // only when the call succeeds and sets result non-zero.
        DataRoutes request{0, &modified_, &active_};
        if (system->GetData(kDataRoutes, reinterpret_cast<void**>(&request)) && request.result != 0)
            CopyText(next.flightNumber, sizeof next.flightNumber, modified_.flightNumber.c_str());
    }
    if (transponder != nullptr && transponder->valid != 0) next.transponderCode = transponder->transponderCode;
    if (ident != nullptr && ident->valid != 0) {
        // The simulator link replaces these texts under its lock.
        std::unique_lock<std::mutex> hold;
        if (ident->textLock != nullptr) hold = std::unique_lock<std::mutex>(*ident->textLock);
        CopyText(next.tailNumber, sizeof next.tailNumber, ident->atcId.c_str());
        Orda::MakeCallSign(ident->atcAirline.c_str(), ident->flightNumber, next.callSign, sizeof next.callSign);
    }
    // The lock is held only for the assignment, so a draw copying the values waits at most for
    // that.
    std::lock_guard<std::mutex> guard(valuesLock_);
    values_ = next;
}

void AuxScreen::Draw() {
    // A copy taken under the lock, so Simulate can replace the values while this frame draws.
    const Values values = GetValues();
    // Without a system the font is null.
    const std::shared_ptr<Font> font = System() ? System()->GetFont(0) : nullptr;
    const float r = Right();

    DrawFuncs::setColor(DrawFuncs::kColorGrey);
    // The grey band across the top of the page, kBandHeight high.
    FillQuad(0.0f, 0.0f, r, kBandHeight);

    // The data area starts below the band, and everything up to the matching pop is in units
    // scaled by kDataScale.
    glPushMatrix();
    glTranslatef(0.0f, kBandHeight, 0.0f);
    glScalef(kDataScale, kDataScale, 1.0f);
    // 3.8759692 is 1 / kDataScale (1 / 0.258), so rs is the page's right edge r in the scaled
    // space.
    const float rs = r * 3.8759692f;
    DrawFuncs::setColor(DrawFuncs::kColorGrey);
    FillQuad(0.0f, 0.0f, rs, 1.0f);

    DrawFuncs::setColor(DrawFuncs::kColorCyan);
    DrawFuncs::glPrint(font, kLabelSize, 0.0655f, 0.125f, 0, "FLT #");
    DrawFuncs::glPrint(font, kLabelSize, 0.0655f, 0.411f, 0, "XPDR");
    DrawFuncs::glPrint(font, kLabelSize, 0.0655f, 0.554f, 0, "SELCAL");
    DrawFuncs::glPrint(font, kLabelSize, 0.0655f, 0.697f, 0, "TAIL #");
    DrawFuncs::glPrint(font, kLabelSize, 0.161f, 0.851f, 0, "UTC TIME");
    DrawFuncs::glPrint(font, kLabelSize, 0.821f, 0.851f, 0, "DATE");
    DrawFuncs::glPrint(font, kLabelSize, rs - 0.0476f, 0.851f, DrawFuncs::kTextRight, "ELAPSED TIME");

    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    DrawFuncs::glPrint(font, 0.0952f, 0.345f, 0.125f, 0, "%s", values.flightNumber);
    DrawFuncs::glPrint(font, kValueSize, 0.345f, 0.411f, 0, "%d", values.transponderCode);
    DrawFuncs::glPrint(font, kValueSize, 0.345f, 0.554f, 0, "%s", values.callSign);
    DrawFuncs::glPrint(font, kValueSize, 0.345f, 0.697f, 0, "%s", values.tailNumber);

    // The clock is read here, on the render thread, and broken into UTC fields by gmtime_r.
    const std::time_t now = clock_();
    std::tm utc{};
    gmtime_r(&now, &utc);
    char time[24], date[24];
    Orda::FormatUtcClock(utc, time, sizeof time, date, sizeof date);
    DrawFuncs::glPrint(font, kValueSize, 0.065f, 0.9524f, 0, "%s", time);
    DrawFuncs::glPrint(font, kValueSize, 0.649f, 0.9524f, 0, "%s", date);

    const DataFlightManagement* management = flightManagement_.load(std::memory_order_acquire);
    char elapsed[24];
    // Shows 0 seconds until a flight management block has been fetched.
    Orda::FormatElapsedTime(management != nullptr ? management->flightTime : 0.0f, elapsed, sizeof elapsed);
    DrawFuncs::glPrint(font, kValueSize, rs - 0.179f, 0.9524f, DrawFuncs::kTextRight, "%s", elapsed);
    DrawFuncs::glPrint(font, kValueSize, rs - 0.179f, 0.738f, DrawFuncs::kTextRight, "00:00");

    // The clock face sits 0.31 scaled units in from the right edge.
    ClockFace(rs - 0.31f, 0.369f);
    glPopMatrix();

    DrawFuncs::setColor(DrawFuncs::kColorMidGrey);
    glBegin(GL_LINES);
    // Divider lines in unscaled page units, drawn after the pop: 0.13 is the band's lower edge.
    for (float y : {0.13f, 0.33f, 0.388f}) {
        glVertex2f(0.0f, y);
        glVertex2f(r, y);
    }
    glEnd();
}
