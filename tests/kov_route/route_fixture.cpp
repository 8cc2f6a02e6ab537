// The grid world and the route-line helper of the route tests.
#include "tests/kov_route/route_fixture.h"

#include <sstream>
#include <vector>

namespace RouteFixture {

namespace {

// Every leg is of the normal type. The procedures below differ only in point, speed and altitude.
ProcedureLeg LegOf(NavObject* point, float speedKt, float altitudeFt) {
    ProcedureLeg leg;
    leg.point = point;
    leg.legType = kLegNormal;
    leg.speed = speedKt;
    leg.altitude = altitudeFt;
    return leg;
}

// A null transition returns the first procedure of that name. Otherwise it returns the named
// transition of the first same-named procedure that has one. With no match it returns null.
Procedure* Find(std::vector<Procedure>& list, const char* name, const char* transition) {
    for (Procedure& procedure : list) {
        if (procedure.name != name) continue;
        if (!transition) return &procedure;
        for (Procedure& candidate : procedure.transitions)
            if (candidate.name == transition) return &candidate;
    }
    return nullptr;
}

// Splits on whitespace, so runs of spaces give no empty words and a blank line gives an empty
// list.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

// The index is the count of objects held before this one is added, so the first object added gets
// 0.
NavObject* World::AddFix(NavObject* object, const char* ident, double lat, double lon, float elevationFt) {
    object->ident = ident;
    object->latitude = lat;
    object->longitude = lon;
    object->elevation = elevationFt;
    object->index = static_cast<uint32_t>(db.GetObjects().size());
    db.AddObject(object);
    return object;
}

// KJFK (13 ft) and KEWR (18 ft) lie on one meridian two degrees apart, so latitude 41.0 is half
// way between them. DPK, MERIT and HFD lie on that meridian too, SAX is west of HFD and BRIGS is
// east of DPK.
World::World() {
    auto* kjfk = static_cast<Airport*>(AddFix(new Airport(), "KJFK", 40.0, -73.0, 13.0f));
    auto* kewr = static_cast<Airport*>(AddFix(new Airport(), "KEWR", 42.0, -73.0, 18.0f));
    // Runways are not added as objects. They only join their airport's runway list.
    auto addRunway = [](Airport* airport, const char* ident, double lat, double lon) {
        auto* runway = new Runway();
        runway->ident = ident;
        runway->latitude = lat;
        runway->longitude = lon;
        airport->runways.push_back(runway);
        return runway;
    };
    Runway* r04L = addRunway(kjfk, "04L", 39.99, -73.0);
    addRunway(kjfk, "22R", 40.01, -73.0);
    Runway* r22L = addRunway(kewr, "22L", 42.01, -73.0);
    NavObject* dpk = AddFix(new Waypoint(), "DPK", 40.5, -73.0);
    NavObject* merit = AddFix(new Waypoint(), "MERIT", 41.0, -73.0);
    NavObject* hfd = AddFix(new Navaid(), "HFD", 41.5, -73.0);
    NavObject* sax = AddFix(new Navaid(), "SAX", 41.5, -74.0);
    NavObject* brigs = AddFix(new Waypoint(), "BRIGS", 40.5, -72.0);
    // FARAW lies far from the others and only serves as the far end of one of the J9 airways.
    NavObject* far = AddFix(new Waypoint(), "FARAW", 10.0, 10.0);

    // Every segment of an airway gets the same direction value, which is both ways unless one is
    // given.
    auto addAirway = [this](const char* name, std::vector<std::pair<NavObject*, NavObject*>> segments,
                            int32_t direction = kAirwayBothWays) {
        auto* airway = new Airway();
        airway->name = name;
        for (auto& [from, to] : segments) {
            auto* segment = new AirwaySegment();
            segment->from = from;
            segment->to = to;
            segment->value1 = direction;
            airway->segments.push_back(segment);
        }
        db.GetAirways().push_back(airway);
    };
    addAirway("J1", {{dpk, merit}, {merit, hfd}});
    addAirway("V2", {{hfd, sax}});
    // Two separate airways share the name J9. This one reaches DPK only from FARAW.
    addAirway("J9", {{far, dpk}});
    addAirway("J9", {{dpk, merit}, {merit, hfd}});
    // J7 and J8 repeat J1's chain, each allowed in one direction only.
    addAirway("J7", {{dpk, merit}, {merit, hfd}}, kAirwayStoredOrderOnly);
    addAirway("J8", {{dpk, merit}, {merit, hfd}}, kAirwayAgainstStoredOrderOnly);
    // One name, two chains far apart, stored as one airway: DPK-MERIT, then HFD-SAX.
    addAirway("J5", {{dpk, merit}, {hfd, sax}});

    // SID DPK1 serves runway 04L and runs 04L to DPK, with a BRIGS transition from DPK.
    auto* departures = new Procedures();
    Procedure sid;
    sid.name = "DPK1";
    sid.runway = "04L";
    sid.legs = {LegOf(r04L, 0.0f, 0.0f), LegOf(dpk, 210.0f, 3000.0f)};
    Procedure sidTransition;
    sidTransition.name = "BRIGS";
    sidTransition.legs = {LegOf(dpk, 0.0f, 0.0f), LegOf(brigs, 250.0f, 10000.0f)};
    sid.transitions.push_back(sidTransition);
    departures->sids.push_back(sid);
    // The list is published with store. Sid, Star and Approach read it back with load.
    kjfk->procedures.store(departures);

    auto* arrivals = new Procedures();
    Procedure star;
    star.name = "MERIT2";
    // MERIT2 starts at HFD, its SAX transition ends at HFD, and approach I22L runs MERIT to runway
    // 22L.
    star.legs = {LegOf(hfd, 250.0f, 11000.0f), LegOf(merit, 0.0f, 6000.0f)};
    Procedure starTransition;
    starTransition.name = "SAX";
    starTransition.legs = {LegOf(sax, 0.0f, 0.0f), LegOf(hfd, 0.0f, 0.0f)};
    star.transitions.push_back(starTransition);
    arrivals->stars.push_back(star);
    Procedure approach;
    approach.name = "I22L";
    approach.runway = "22L";
    approach.legs = {LegOf(merit, 180.0f, 3000.0f), LegOf(r22L, 0.0f, 50.0f)};
    Procedure approachTransition;
    approachTransition.name = "HFD";
    approachTransition.legs = {LegOf(hfd, 0.0f, 4000.0f)};
    approach.transitions.push_back(approachTransition);
    arrivals->approaches.push_back(approach);
    kewr->procedures.store(arrivals);
}

// Returns a fix only when the ident matches exactly one. Unknown idents such as "-", and ambiguous
// ones, give null.
NavObject* World::Fix(const char* ident) {
    std::vector<NavObject*> fixes = db.FindFixes(ident);
    return fixes.size() == 1 ? fixes[0] : nullptr;
}

// SIDs come only from KJFK; Star and Approach read only KEWR.
Procedure* World::Sid(const char* name, const char* transition) {
    return Find(AirportOf("KJFK")->procedures.load()->sids, name, transition);
}

Procedure* World::Star(const char* name, const char* transition) {
    return Find(AirportOf("KEWR")->procedures.load()->stars, name, transition);
}

Procedure* World::Approach(const char* name, const char* transition) {
    return Find(AirportOf("KEWR")->procedures.load()->approaches, name, transition);
}

// Reads "ORIGIN [RUNWAY] (VIA FIX)... [DEST [RUNWAY]]". For example, "KJFK 04L DCT DPK J1 HFD KEWR
// 22L" gives the origin, the runway, two entries and the destination with its arrival runway.
void World::Build(Route* route, const std::string& line) {
    std::vector<std::string> words = Words(line);
    // A blank line leaves the route as it was.
    if (words.empty()) return;
    size_t first = 0;
    size_t last = words.size();
    Airport* origin = db.FindAirport(words[first++].c_str());
    route->SetOrigin(origin);
    // The second word is taken as the departure runway only if the origin has a runway of that
    // name.
    if (first < last && db.FindRunway(origin, words[first].c_str()))
        route->SetDepartureRunway(db.FindRunway(origin, words[first++].c_str()));
    Airport* destination = nullptr;
    Runway* arrivalRunway = nullptr;
    // The last two words are taken as the destination and its arrival runway only if that airport
    // has that runway.
    if (last - first >= 2 && db.FindAirport(words[last - 2].c_str()) &&
        db.FindRunway(db.FindAirport(words[last - 2].c_str()), words[last - 1].c_str())) {
        destination = db.FindAirport(words[last - 2].c_str());
        arrivalRunway = db.FindRunway(destination, words[last - 1].c_str());
        last -= 2;
    } else if (last - first >= 1 && (last - first) % 2 == 1 && db.FindAirport(words[last - 1].c_str())) {
        destination = db.FindAirport(words[--last].c_str());
    }
    if (destination) {
        route->SetDestination(destination);
        if (arrivalRunway) route->SetArrivalProcedures(arrivalRunway, nullptr, nullptr, nullptr, nullptr);
    }
    // DCT becomes an empty via. An odd word left over is dropped.
    for (size_t i = first; i + 1 < last; i += 2) {
        std::string via = words[i] == "DCT" ? "" : words[i];
        route->AppendEntry(via, Fix(words[i + 1].c_str()));
    }
}

// "-" marks a leg without a fix, a break.
std::string Idents(const std::vector<RouteLeg>& legs) {
    std::string out;
    for (const RouteLeg& leg : legs) {
        if (!out.empty()) out += ' ';
        out += leg.fix ? leg.fix->ident : "-";
    }
    return out;
}

// Writes "VIA>FIX", with DCT for a direct entry, "?" for a missing exit and a trailing "*" for a
// break before the entry. A discontinuity entry is written as "|", with ">FIX" when it has one.
std::string Entries(const std::vector<RouteEntry>& entries) {
    std::string out;
    for (const RouteEntry& entry : entries) {
        if (!out.empty()) out += ' ';
        if (entry.isDiscontinuity) {
            out += "|";
            if (entry.to) out += ">" + entry.to->ident;
            continue;
        }
        out += entry.isDirect ? "DCT" : entry.via;
        out += ">";
        out += entry.to ? entry.to->ident : "?";
        if (entry.discontinuityBefore) out += "*";
    }
    return out;
}

}  // namespace RouteFixture
