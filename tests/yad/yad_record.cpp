/*
 * Compares two panel records field by field and returns each differing field as name(a vs b)
 * followed by a blank, or an empty string when every listed field matches; each value is widened
 * to double, so integer flags and float settings print alike.
 */
#include "tests/yad/yad_record.h"

#include <sstream>

namespace YadTest {

std::string Differences(const DataYAD& a, const DataYAD& b) {
    std::ostringstream out;
    // The comparison is exact, so any changed value shows: a range of 40 against 20 yields
    // "range(40 vs 20) ".
    auto field = [&](const char* name, double x, double y) {
        if (x != y) out << name << "(" << x << " vs " << y << ") ";
    };
    field("valid", a.valid, b.valid);
    field("minimums", a.minimums, b.minimums);
    field("baroActive", a.baroActive, b.baroActive);
    field("baroPreselect", a.baroPreselect, b.baroPreselect);
    field("fpv", a.fpv, b.fpv);
    field("minimumsBaro", a.minimumsBaro, b.minimumsBaro);
    field("minimumsRadio", a.minimumsRadio, b.minimumsRadio);
    field("metricAltitude", a.metricAltitude, b.metricAltitude);
    field("std", a.std, b.std);
    field("baroUnitIn", a.baroUnitIn, b.baroUnitIn);
    field("baroUnitHpa", a.baroUnitHpa, b.baroUnitHpa);
    field("vsd", a.vsd, b.vsd);
    field("mode", a.mode, b.mode);
    field("ctr", a.ctr, b.ctr);
    field("range", a.range, b.range);
    field("sta", a.sta, b.sta);
    field("wpt", a.wpt, b.wpt);
    field("arpt", a.arpt, b.arpt);
    field("tfc", a.tfc, b.tfc);
    field("terr", a.terr, b.terr);
    field("waypointData", a.waypointData, b.waypointData);
    field("wxr", a.wxr, b.wxr);
    field("vor1", a.vor1, b.vor1);
    field("vor2", a.vor2, b.vor2);
    field("adf1", a.adf1, b.adf1);
    field("adf2", a.adf2, b.adf2);
    return out.str();
}

}  // namespace YadTest
