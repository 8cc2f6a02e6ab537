// The procedure file walk: SIDs, STARs and approaches with their transitions and legs. Every
// failure is logged and contained to the procedure, transition or field it concerns.
#include "plugins/kov/navdata/procedure_loader.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/navdata/xml_tree.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"
#include "varnel/additional_point.h"
#include "varnel/navigation_database_lock.h"

namespace ProcedureLoader {
namespace {

constexpr const char* kModule = "NDLoaderVKOV";
/// Procedure files and navigation data of one cycle place the same fix up to a few hundredths
/// of a mile apart; distinct fixes of one ident are many miles apart.
constexpr double kSameFixNm = 0.05;

/// Decimal number with an optional sign; trailing characters ignored; 0 when none.
double Number(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // The number starts after leading spaces and tabs, and only a sign, digits, one dot and an
    // exponent are gathered.
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    // Without a digit before or after the dot the text counts as no number, so "-", "." and "inf"
    // all give 0.
    if (digits == 0) return 0.0;
    // An exponent is taken only when a digit follows the e and its sign: "1e" reads as 1, "2.5e-3"
    // as 0.0025.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) {
            i = e;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        }
    }
    // strtod sees only the gathered characters, so trailing text such as "12.5ft" is ignored.
    double value = std::strtod(text.substr(start, i - start).c_str(), nullptr);
    // Overflow to infinity, as from "1e999", also gives 0.
    return std::isfinite(value) ? value : 0.0;
}

/// Truncated toward zero, saturating at the 32-bit range.
int32_t Integer(const std::string& text) {
    // Truncation comes before the range test: "-3.9" gives -3, and "3e10" gives INT32_MAX.
    double value = std::trunc(Number(text));
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

/// Index of text in the names, or -1.
template <size_t N>
int Lookup(const std::string& text, const char* const (&names)[N]) {
    // The comparison is exact and case-sensitive.
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) return static_cast<int>(i);
    }
    return -1;
}

// On a name found in the table, stores its position. Otherwise the field keeps its previous value,
// and the message, a format with one %s, is logged with the text.
void SetEnum(int32_t* field, const std::string& text, const char* const* names, size_t count, const char* message) {
    for (size_t i = 0; i < count; ++i) {
        if (text == names[i]) {
            *field = static_cast<int32_t>(i);
            return;
        }
    }
    Log(kLogError, kModule, message, text.c_str());
}

template <size_t N>
void SetEnum(int32_t* field, const std::string& text, const char* const (&names)[N], const char* message) {
    SetEnum(field, text, names, N, message);
}

// In each table a name's position is the value stored in the leg field.
const char* const kLegTypes[] = {"Normal", "Vectors", "Runway", "ConstHdgtoAlt", "Hold",
                                 "Intc", "PBD", "DmeIntc", "VorRadialIntc"};
const char* const kRestrictions[] = {"at", "above", "below"};
const char* const kFlyTypes[] = {"Fly-by", "Fly-over"};
const char* const kTurns[] = {"Auto", "Left", "Right"};
const char* const kHoldReferences[] = {"Rad", "Inbd"};
const char* const kHoldTurns[] = {"Left", "Right"};
const char* const kHoldLengthKinds[] = {"Time", "Dist"};

// Attributes are read by position, not by name; a missing one gives an empty string.
std::string Attribute(const XmlElement& element, size_t position) {
    return position < element.attributes.size() ? element.attributes[position].second : std::string();
}

// Applies one child element of a leg to the leg or to its point, and a repeated field overwrites
// the earlier value.
void ReadLegField(const XmlElement& field, ProcedureLeg* leg, AdditionalPoint* point) {
    const std::string& name = field.name;
    std::string value = field.Value();
    if (name == "Name") {
        point->ident = value;
    } else if (name == "Type") {
        int type = Lookup(value, kLegTypes);
        if (type < 0) {
            Log(kLogError, kModule, "Unknown type '%s'", value.c_str());
            // An unknown type still marks the leg, with kLegUnknown, and gives a waypoint point.
            leg->legType = kLegUnknown;
        } else {
            leg->legType = type;
        }
        // The point's kind decides how ResolvePoint matches it: by runway number, or by ident and
        // position.
        point->type = leg->legType == kLegRunway ? kNavRunway : kNavWaypoint;
    } else if (name == "Latitude") {
        point->latitude = Number(value);
    } else if (name == "Longitude") {
        point->longitude = Number(value);
    } else if (name == "Speed") {
        leg->speed = static_cast<float>(Number(value));
    } else if (name == "Altitude") {
        leg->altitude = static_cast<float>(Number(value));
    } else if (name == "AltitudeCons") {
        leg->altitudeConstraint = Integer(value);
    } else if (name == "AltitudeRestriction") {
        // Both altitudes given: a window, which real procedure files use for approach fixes.
        if (value == "between")
            leg->altitudeRestriction = kRestrictionBetween;
        else
            SetEnum(&leg->altitudeRestriction, value, kRestrictions, "Unknown altitude restriction '%s'");
    } else if (name == "Flytype") {
        SetEnum(&leg->flyType, value, kFlyTypes, "Unknown fly type '%s'");
    } else if (name == "BankLimit") {
        leg->bankLimit = Integer(value);
    } else if (name == "Sp_Turn") {
        SetEnum(&leg->turnDirection, value, kTurns, "Unknown SpTurn '%s'");
    } else if (name == "Hdg_Crs") {
        // Any nonzero number means a course; zero or non-numeric text means a heading.
        leg->isCourse = Number(value) == 0.0 ? 0 : 1;
    } else if (name == "Hdg_Crs_value") {
        leg->headingCourse = Integer(value);
    } else if (name == "Hld_Rad_or_Inbd") {
        SetEnum(&leg->holdReference, value, kHoldReferences, "Unknown HldRadOrInbd '%s'");
    } else if (name == "Hld_Rad_value") {
        leg->holdRadial = Integer(value);
    } else if (name == "Hld_Turn") {
        SetEnum(&leg->holdTurn, value, kHoldTurns, "Unknown HldTurn '%s'");
    } else if (name == "Hld_Time_or_Dist") {
        SetEnum(&leg->holdLengthKind, value, kHoldLengthKinds, "Unknown HldTimeOrDist '%s'");
    } else if (name == "Hld_td_value") {
        leg->holdLength = static_cast<float>(Number(value));
    } else if (name == "RadialtoIntercept") {
        leg->radialToIntercept = Integer(value);
    } else if (name == "DMEtoIntercept") {
        leg->dmeToIntercept = Integer(value);
    } else {
        // Unknown field names are logged and otherwise ignored.
        Log(kLogError, kModule, "Unknown value '%s'", name.c_str());
    }
}

/// Two digits of a designator from position start, or -1.
int RunwayNumber(const std::string& text, size_t start) {
    // Needs two digits at start, so "RW25R" from position 2 gives 25 and "RWY" gives -1.
    if (text.size() < start + 2 || !std::isdigit(static_cast<unsigned char>(text[start])) ||
        !std::isdigit(static_cast<unsigned char>(text[start + 1]))) {
        return -1;
    }
    return (text[start] - '0') * 10 + (text[start + 1] - '0');
}

/// The airport runway nearest in number on the same side as "RWnnS", or null.
Runway* MatchRunway(const std::string& ident, Airport* airport) {
    int wanted = RunwayNumber(ident, 2);
    // Only idents beginning with "RW" followed by two digits are runway references.
    if (wanted < 0 || ident.compare(0, 2, "RW") != 0) return nullptr;
    // The fifth character is the side letter, so "RW25" wants a runway without one.
    char wantedSide = ident.size() < 5 ? ' ' : ident[4];
    Runway* best = nullptr;
    int bestDifference = 0;
    for (Runway* runway : airport->runways) {
        int number = RunwayNumber(runway->ident, 0);
        if (number < 0) continue;
        // Runway idents carry the side as their third character, so "25R" has side R and "25" has
        // none.
        char side = runway->ident.size() <= 2 ? ' ' : runway->ident[2];
        if (side != wantedSide) continue;
        int difference = std::abs(number - wanted);
        // Numbers wrap at 36: wanted 01 against runway 36 gives 35, which folds to 1.
        if (difference >= 19) difference = 36 - difference;
        // Only a strictly smaller difference replaces the best, so among equal differences the
        // first runway in the list wins.
        if (!best || difference < bestDifference) {
            best = runway;
            bestDifference = difference;
        }
    }
    return best;
}

/// Resolves the leg's point under the database lock; false for an unknown runway. A fix is
/// the object of the same ident nearest to it within kSameFixNm (files round positions
/// differently from the navigation data); only when none is near does it become a new point.
bool ResolvePoint(ProcedureLeg* leg, std::unique_ptr<AdditionalPoint> point, Airport* airport,
                  NavigationDatabaseImpl* database, Procedures* owner) {
    // A non-runway point at exactly 0,0 counts as having no position. It is kept by the procedure
    // set and never added to the database, and no lock is taken for it.
    if (point->type != kNavRunway && point->latitude == 0.0 && point->longitude == 0.0) {
        // Heading and vector legs have no position: the point only names the leg.
        leg->point = point.get();
        owner->legPoints.push_back(std::move(point));
        return true;
    }
    // The lock is held through the runway search, the near-object lookup and any add below.
    NavigationDatabaseLock locked(database);
    bool ok = true;
    if (point->type == kNavRunway) {
        if (Runway* runway = MatchRunway(point->ident, airport)) {
            leg->point = runway;
        } else {
            Log(kLogWarning, kModule, "Runway %s not found in database.", point->ident.c_str());
            // The point is freed when it goes out of scope, and the caller drops the whole
            // procedure.
            ok = false;
        }
    } else if (NavObject* known = database->FindNearObject(point->ident, point->latitude, point->longitude, kSameFixNm)) {
        // An existing object within kSameFixNm is reused, and the parsed point is freed on return.
        leg->point = known;
    } else {
        // A new point takes the object count as its index, and the database takes ownership of it.
        point->index = static_cast<uint32_t>(database->GetObjects().size());
        leg->point = point.get();
        database->AddObject(point.release());
    }
    return ok;
}

bool ParseProcedure(const XmlElement& element, Procedure* procedure, Airport* airport,
                    NavigationDatabaseImpl* database, Procedures* owner) {
    // The first attribute, cut at its first dot, is the name, so "ABC1.XYZ" becomes "ABC1".
    procedure->name = Attribute(element, 0);
    size_t dot = procedure->name.find('.');
    if (dot != std::string::npos) procedure->name.erase(dot);
    // A runway is read only when there are exactly two attributes.
    if (element.attributes.size() == 2) procedure->runway = Attribute(element, 1);

    for (const auto& child : element.children) {
        // Any child whose element name contains "Transition" is a nested procedure. One that fails
        // is logged and left out, without failing its parent.
        if (child->name.find("Transition") != std::string::npos) {
            Procedure transition;
            if (ParseProcedure(*child, &transition, airport, database, owner)) {
                procedure->transitions.push_back(std::move(transition));
            } else {
                Log(kLogError, kModule, "Failed to load transition '%s'", procedure->name.c_str());
            }
            continue;
        }
        ProcedureLeg leg;
        auto point = std::make_unique<AdditionalPoint>();
        for (const auto& field : child->children) ReadLegField(*field, &leg, point.get());
        // An unresolved runway fails the whole procedure, and no further legs are read.
        if (!ResolvePoint(&leg, std::move(point), airport, database, owner)) return false;
        procedure->legs.push_back(leg);
    }
    return true;
}

/// "ILS25R" becomes name "ILS 25R" with runway "25R"; false without a digit.
bool DecodeApproachRunway(Procedure* approach) {
    // The runway runs from the first digit to the end. It is taken before the space is inserted,
    // so it holds no space.
    size_t digit = approach->name.find_first_of("0123456789");
    if (digit == std::string::npos) return false;
    approach->runway = approach->name.substr(digit);
    approach->name.insert(digit, " ");
    return true;
}

void AddProcedure(const XmlElement& element, Procedures* procedures, Airport* airport,
                  NavigationDatabaseImpl* database) {
    // The label is taken before ParseProcedure cuts the name at its dot, so failure messages show
    // the full attribute.
    std::string label = Attribute(element, 0);
    Procedure procedure;
    if (element.name == "Sid") {
        if (ParseProcedure(element, &procedure, airport, database, procedures)) {
            procedures->sids.push_back(std::move(procedure));
        } else {
            Log(kLogError, kModule, "Failed to load SID '%s'", label.c_str());
        }
    } else if (element.name == "Star") {
        if (ParseProcedure(element, &procedure, airport, database, procedures)) {
            procedures->stars.push_back(std::move(procedure));
        } else {
            Log(kLogError, kModule, "Failed to load STAR '%s'", label.c_str());
        }
    } else if (element.name == "Approach") {
        // A failed approach is logged as a warning, unlike SIDs and STARs. An approach whose name
        // has no digit is dropped as well.
        if (!ParseProcedure(element, &procedure, airport, database, procedures)) {
            Log(kLogWarning, kModule, "Failed to load Approach '%s'", label.c_str());
        } else if (!DecodeApproachRunway(&procedure)) {
            Log(kLogError, kModule, "Failed to decode runway for Approach '%s'", label.c_str());
        } else {
            procedures->approaches.push_back(std::move(procedure));
        }
    } else {
        Log(kLogError, kModule, "Unknown procedure type '%s'", element.name.c_str());
    }
}

/// Procedure files named after an airport may still wrap procedures in <Airport> elements;
/// only those for this airport (or without a code) are read.
bool ForThisAirport(const XmlElement& element, const Airport* airport) {
    for (const auto& attribute : element.attributes) {
        // The first ICAOcode attribute decides, and it is compared case-insensitively.
        if (attribute.first == "ICAOcode") return strcasecmp(attribute.second.c_str(), airport->ident.c_str()) == 0;
    }
    return true;
}

/// An ident is used as a file name only when it can not leave the procedure folder.
bool SafeFileName(const std::string& ident) {
    // Allows letters, digits, '-' and '_' only. No separator or dot can appear, so the path stays
    // inside LEVELD_PROC.
    if (ident.empty()) return false;
    for (char c : ident) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    }
    return true;
}

}  // namespace

Procedures* BuildProcedures(const XmlElement& root, Airport* airport, NavigationDatabaseImpl* database) {
    // Elements under a matching <Airport> wrapper and those directly under the root are handled
    // alike, in document order.
    auto procedures = std::make_unique<Procedures>();
    for (const auto& child : root.children) {
        if (child->name == "Airport") {
            if (!ForThisAirport(*child, airport)) continue;
            for (const auto& grandchild : child->children) AddProcedure(*grandchild, procedures.get(), airport, database);
        } else {
            AddProcedure(*child, procedures.get(), airport, database);
        }
    }
    // The caller owns the returned set.
    return procedures.release();
}

bool LoadAirportProcedures(const std::string& folder, Airport* airport, NavigationDatabaseImpl* database) {
    if (!airport || !database) return false;
    // When procedures are already loaded, nothing is read and the result is true.
    if (airport->procedures.load()) return true;
    // Each false return below leaves the airport without procedures: a rejected ident, a missing
    // file or XML that does not parse.
    if (!SafeFileName(airport->ident)) return false;
    // The folder must end with a separator, as the loader interface states; with an empty folder
    // the path is relative.
    std::string path = folder + "LEVELD_PROC/" + airport->ident + ".xml";
    if (!IsExistingFile(path)) return false;
    Log(kLogInfo, kModule, "Loading procedures from '%s'", path.c_str());
    std::unique_ptr<XmlElement> root = XmlTree::ParseFile(path);
    if (!root) return false;
    // Building resolves fixes and may add points to the database before the result is published.
    std::unique_ptr<Procedures> procedures(BuildProcedures(*root, airport, database));
    // The store happens only while the airport still holds no procedures. Otherwise this set is
    // freed when the unique_ptr goes out of scope.
    Procedures* expected = nullptr;
    // A concurrent load of the same airport may have stored its result first; keep that one.
    if (airport->procedures.compare_exchange_strong(expected, procedures.get())) procedures.release();
    // Returns true even when another load's result was kept.
    return true;
}

}  // namespace ProcedureLoader
