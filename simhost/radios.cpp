// Receiver geometry. CDI: positive means the course lies to the right (fly right), full scale at
// 10 degrees for a VOR and 2.5 for a localiser. GSI: positive means fly up, full scale 0.7 degree.
#include "simhost/radios.h"

#include <algorithm>
#include <cmath>

namespace SimHost {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

// Maps any angle into [-180, 180). For example, 190 gives fmod(370, 360) = 10, and 10 - 180 =
// -170. For -190, fmod(-10, 360) is -10, which becomes 350 and then 170.
double Wrap180(double deg) {
    deg = std::fmod(deg + 180.0, 360.0);
    if (deg < 0) deg += 360.0;
    return deg - 180.0;
}

// Maps any angle into [0, 360). std::fmod keeps the sign of its input, so -30 stays -30 and is
// then moved up to 330.
double Wrap360(double deg) {
    deg = std::fmod(deg, 360.0);
    return deg < 0 ? deg + 360.0 : deg;
}

// Resets only the receiver's outputs, so a station that drops out leaves no stale needles or ident
// behind. The tuned frequency and the OBS setting are left as they are.
void ClearNav(NavReceiver& r) {
    r.hasNav = r.hasLocalizer = r.hasGlideSlope = false;
    r.cdi = r.gsi = 0.0;
    r.toFrom = 0;
    r.dmeNm = 0.0;
    r.radialDeg = r.localizerDeg = r.relativeBearingDeg = 0.0;
    r.ident.clear();
}

// Finds the nearest in-range VOR/DME and the nearest in-sector ILS on the tuned frequency, then
// fills either the localiser and glide slope outputs or the VOR and DME outputs, never both.
void TuneNav(NavReceiver& r, const AircraftState& a, const NavData& data) {
    ClearNav(r);
    // A frequency of zero or below means the receiver is off, and it keeps the cleared outputs.
    if (r.frequencyMhz <= 0.0) return;
    double lat = a.latitudeRad / kRad, lon = a.longitudeRad / kRad;
    double heading = a.headingTrueRad / kRad;
    const Navaid* vor = nullptr;
    double vorDistance = 1e9;
    for (const Navaid& n : data.Navaids()) {
        // VHF aids are stored in kHz, so 116700 / 1000 gives 116.7 MHz. A match allows 0.005 MHz,
        // which is 5 kHz, either way. NDBs are never candidates here.
        if (n.IsNdb() || std::fabs(n.frequencyKhz / 1000.0 - r.frequencyMhz) > 0.005) continue;
        double d = DistanceNm(lat, lon, n.latitudeDeg, n.longitudeDeg);
        // Reception reaches 1.25 times the aid's range, with the range taken as at least 40 NM. A
        // 40 NM aid reaches 50 NM and a 100 NM aid reaches 125 NM.
        if (d <= std::max(n.rangeNm, 40.0) * 1.25 && d < vorDistance) {
            vor = &n;
            vorDistance = d;
        }
    }
    const Ils* ils = nullptr;
    double ilsDistance = 1e9;
    for (const Ils& i : data.IlsList()) {
        if (std::fabs(i.frequencyMhz - r.frequencyMhz) > 0.005) continue;
        double d = DistanceNm(lat, lon, i.latitudeDeg, i.longitudeDeg);
        double fromAntenna = BearingDeg(i.latitudeDeg, i.longitudeDeg, lat, lon);
        // The sector is the approach side. The bearing from the antenna to the aircraft must lie
        // within 35 degrees of the reciprocal course. With a course of 090, an aircraft at bearing
        // 250 to 290 from the antenna qualifies.
        bool inSector = std::fabs(Wrap180(fromAntenna - (i.localizerCourseTrueDeg + 180.0))) < 35.0;
        // Localiser reception reaches 1.4 times at least 18 NM, which is 25.2 NM for a default
        // installation.
        if (inSector && d <= std::max(i.rangeNm, 18.0) * 1.4 && d < ilsDistance) {
            ils = &i;
            ilsDistance = d;
        }
    }
    double magvar = a.magvarDeg;
    // The ILS also wins a tie. When no VOR was found, vorDistance is still 1e9, so any ILS in
    // range is chosen.
    if (ils != nullptr && ilsDistance <= vorDistance) {
        double course = ils->localizerCourseTrueDeg;
        double fromAntenna = BearingDeg(ils->latitudeDeg, ils->longitudeDeg, lat, lon);
        // Gives the lateral offset in degrees, positive when the course lies to the right. With
        // course 090 and the aircraft at bearing 275 from the antenna, off is 5, so cdi = 5 * 127
        // / 2.5 = 254, which is clamped to full scale 127. At 1 degree off, cdi is 50.8.
        double off = Wrap180(fromAntenna - (course + 180.0));
        r.hasNav = true;
        r.hasLocalizer = true;
        r.ident = ils->ident;
        r.localizerDeg = Wrap360(course - magvar);
        r.cdi = std::clamp(off * 127.0 / 2.5, -127.0, 127.0);
        r.toFrom = 1;
        r.radialDeg = Wrap360(fromAntenna - magvar);
        r.relativeBearingDeg = Wrap360(BearingDeg(lat, lon, ils->latitudeDeg, ils->longitudeDeg) - heading);
        if (ils->hasGlideSlope) {
            // The distance to the glide slope antenna is converted to feet at 6076.12 ft per NM,
            // so that it can be set against the altitude difference.
            double dFt = DistanceNm(lat, lon, ils->gsLatitudeDeg, ils->gsLongitudeDeg) * 6076.12;
            // Gives the elevation angle of the aircraft seen from the glide slope antenna. The
            // horizontal leg is kept at least 1 ft.
            double angle = std::atan2(a.altitudeFt - ils->gsElevationFt, std::max(dFt, 1.0)) / kRad;
            if (dFt < 20.0 * 6076.12) {
                r.hasGlideSlope = true;
                // The gsi is positive when the aircraft is below the glide path. A 3.0 degree
                // slope seen at 2.65 degrees gives 0.35 * 119 / 0.7 = 59.5, which is half scale.
                r.gsi = std::clamp((ils->glideSlopeDeg - angle) * 119.0 / 0.7, -119.0, 119.0);
            }
        }
        // ILS DME distance is measured from its own DME antenna, not from the localiser.
        if (ils->hasDme) r.dmeNm = DistanceNm(lat, lon, ils->dmeLatitudeDeg, ils->dmeLongitudeDeg);
        return;
    }
    if (vor == nullptr) return;
    double radialTrue = BearingDeg(vor->latitudeDeg, vor->longitudeDeg, lat, lon);
    r.ident = vor->ident;
    r.relativeBearingDeg = Wrap360(BearingDeg(lat, lon, vor->latitudeDeg, vor->longitudeDeg) - heading);
    // A DME-only station still gives ident, relative bearing and distance, but it leaves hasNav
    // false and the CDI centred.
    if (vor->HasDme()) r.dmeNm = vorDistance;
    if (!vor->HasVor()) return;
    r.hasNav = true;
    r.radialDeg = Wrap360(radialTrue - magvar);
    // When the radial is within 90 degrees of the OBS, the aircraft is on the FROM side. With OBS
    // 090 and radial 095, fromError is 5, so cdi is -63.5, meaning fly left. Full scale is reached
    // at 10 degrees.
    double fromError = Wrap180(r.radialDeg - r.obsDeg);
    if (std::fabs(fromError) <= 90.0) {
        r.toFrom = 2;
        r.cdi = std::clamp(-fromError * 12.7, -127.0, 127.0);
    } else {
        r.toFrom = 1;
        // On the TO side the reciprocal of the radial is compared with the OBS. With OBS 270 and
        // radial 095, 275 - 270 = 5, so cdi is +63.5, meaning fly right.
        r.cdi = std::clamp(Wrap180(r.radialDeg + 180.0 - r.obsDeg) * 12.7, -127.0, 127.0);
    }
}

// Points the needle at the nearest in-range NDB on the tuned frequency. The needle reads 0 when
// there is none or the receiver is off.
void TuneAdf(AdfReceiver& r, const AircraftState& a, const NavData& data) {
    r.radialDeg = 0.0;
    if (r.frequencyMhz <= 0.0) return;
    double lat = a.latitudeRad / kRad, lon = a.longitudeRad / kRad;
    double best = 1e9;
    for (const Navaid& n : data.Navaids()) {
        // ADF frequencies are held in MHz and NDBs in kHz, so 0.396 MHz matches 396 kHz. The match
        // allows 0.6 kHz either way.
        if (!n.IsNdb() || std::fabs(n.frequencyKhz - r.frequencyMhz * 1000.0) > 0.6) continue;
        double d = DistanceNm(lat, lon, n.latitudeDeg, n.longitudeDeg);
        // NDB reception reaches 1.25 times the range, with the range taken as at least 25 NM, so
        // 31.25 NM for short-range beacons.
        if (d < best && d <= std::max(n.rangeNm, 25.0) * 1.25) {
            best = d;
            r.radialDeg = Wrap360(BearingDeg(lat, lon, n.latitudeDeg, n.longitudeDeg) - a.headingTrueRad / kRad);
        }
    }
}

}  // namespace

void UpdateRadios(AircraftState& a, const NavData& data) {
    for (NavReceiver& r : a.nav) TuneNav(r, a, data);
    for (AdfReceiver& r : a.adf) TuneAdf(r, a, data);
    a.innerMarker = a.middleMarker = a.outerMarker = false;
    // Marker lights stay off while on the ground.
    if (a.onGround) return;
    double lat = a.latitudeRad / kRad, lon = a.longitudeRad / kRad;
    double agl = a.altitudeFt - a.groundAltitudeFt;
    // The beam widens with height, as a fan marker's cone does.
    double radiusNm = 0.1 + std::max(0.0, agl) / 6076.12 * 0.6;
    // Markers of every ILS are checked, not only the tuned one, so more than one light can be on
    // at once.
    for (const Ils& ils : data.IlsList()) {
        for (const Marker& m : ils.markers) {
            if (DistanceNm(lat, lon, m.latitudeDeg, m.longitudeDeg) > radiusNm) continue;
            if (m.type == 1) a.outerMarker = true;
            if (m.type == 2) a.middleMarker = true;
            if (m.type == 3) a.innerMarker = true;
        }
    }
}

}  // namespace SimHost
