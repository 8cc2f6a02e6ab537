// Airport, runway and parking lookups in the navigation database (block 1) for the pages.
#include <strings.h>

#include "plugins/tav/tav.h"
#include "varnel/airport.h"
#include "varnel/navigation_database.h"
#include "plugins/tav/xml_reply.h"

namespace Tav {

namespace {

// The most airport options one lookup lists.
constexpr size_t kSearchOptionsMax = 11;

void WriteRunway(XmlReply& reply, const Runway& runway) {
    reply.Open("runway")
        .Text("id", runway.ident)
        .Real("latitude", runway.latitude)
        .Real("longitude", runway.longitude)
        .Real("elevation", runway.elevation)
        .Real("length", runway.length)
        .Real("bearing", runway.heading)
        .Real("ilsFreq", runway.ilsFrequency)
        .Real("ilsBearing", runway.localizerHeading)
        .Close("runway");
}

// Pushback kinds 1 to 3 have words; any other value reads "None".
const char* PushbackWord(uint32_t kind) {
    switch (kind) {
    case 1: return "Left";
    case 2: return "Right";
    case 3: return "Left and Right";
    default: return "None";
    }
}

}  // namespace

// Looks up value as an exact airport ident. When found, it writes the airport's fields and each
// runway. It then lists up to 11 airports whose ident starts with value, ignoring case; an empty
// value matches the first 11 airports in database order. It sets selectedAirport, which is null
// when the lookup failed, and clears selectedRunway. GetRwyInfo, GetParkingInfo and GetRwyParkList
// all work on that selection.
std::string TAV::GetAptInfo() {
    Airport* airport = navDatabase->FindAirport(value.c_str());
    XmlReply reply;
    reply.Open("airport");
    if (airport != nullptr) {
        reply.Text("id", airport->ident)
            .Text("name", airport->name)
            .Real("latitude", airport->latitude)
            .Real("longitude", airport->longitude)
            .Real("elevation", airport->elevation);
        for (const Runway* runway : airport->runways) {
            if (runway) WriteRunway(reply, *runway);
        }
    }
    // Loaders append under the database lock, which every command holds: the list cannot move.
    size_t options = 0;
    for (NavObject* object : navDatabase->GetObjects()) {
        Airport* candidate = AsAirport(object);
        // Idents shorter than value cannot start with it; skipping them keeps the comparison below
        // within the ident.
        if (candidate == nullptr || candidate->ident.size() < value.size()) continue;
        if (strncasecmp(candidate->ident.c_str(), value.c_str(), value.size()) != 0) continue;
        reply.Text("option", candidate->ident).Text("optionDesc", candidate->name);
        // Breaks on the eleventh option, so the reply holds at most kSearchOptionsMax options.
        if (++options >= kSearchOptionsMax) break;
    }
    reply.Close("airport");
    selectedAirport = airport;
    selectedRunway = nullptr;
    return reply.Result();
}

// Matches value exactly and with case, among the selected airport's runways. The loop does not
// break, so if two runways share an ident, the last one wins. With no airport selected or no
// match, the reply is empty and selectedRunway stays null.
std::string TAV::GetRwyInfo() {
    selectedRunway = nullptr;
    if (selectedAirport != nullptr) {
        for (Runway* runway : selectedAirport->runways) {
            if (runway && runway->ident == value) selectedRunway = runway;
        }
    }
    if (selectedRunway == nullptr) return std::string();
    XmlReply reply;
    WriteRunway(reply, *selectedRunway);
    return reply.Result();
}

std::string TAV::GetParkingInfo() {
    // The parking is looked up through the database within the selected airport; the reply is
    // empty when none is selected or found.
    Parking* parking = selectedAirport ? navDatabase->FindParking(selectedAirport, value.c_str()) : nullptr;
    if (parking == nullptr) return std::string();
    XmlReply reply;
    reply.Open("parking")
        .Text("id", parking->ident)
        .Real("latitude", parking->latitude)
        .Real("longitude", parking->longitude)
        .Real("elevation", parking->elevation)
        .Real("radius", parking->radius)
        .Real("heading", parking->parkingHeading)
        .Text("pushback", PushbackWord(parking->pushback))
        .Close("parking");
    return reply.Result();
}

// Lists the selected airport's runway idents and its parkings with their names; an empty airport
// element is returned when nothing is selected.
std::string TAV::GetRwyParkList() {
    XmlReply reply;
    reply.Open("airport");
    if (selectedAirport != nullptr) {
        for (const Runway* runway : selectedAirport->runways) {
            if (runway) reply.Text("runway", runway->ident);
        }
        for (const Parking* parking : selectedAirport->parkings) {
            if (parking) reply.Text("parking", parking->ident).Text("parkingDesc", parking->name);
        }
    }
    reply.Close("airport");
    return reply.Result();
}

}  // namespace Tav
