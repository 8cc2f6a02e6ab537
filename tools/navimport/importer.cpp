// Finding the source files, the run over a folder, and writing the text files and scenery.
#include "tools/navimport/importer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace NavImport {

namespace fs = std::filesystem;

namespace {

// The search covers the folder itself and up to four levels of subfolders, five levels in all.
constexpr int kSearchDepth = 4;

/// Which kind a file name is: 0 nav, 1 fix, 2 awy, 3 apt, -1 none.
int KindOf(const std::string& name) {
    static const char* const kNames[4][2] = {{"nav.dat", "earth_nav.dat"},
                                             {"fix.dat", "earth_fix.dat"},
                                             {"awy.dat", "earth_awy.dat"},
                                             {"apt.dat", "apt.dat"}};
    for (int kind = 0; kind < 4; ++kind) {
        for (const char* base : kNames[kind]) {
            std::string b(base);
            // Matching is exact and case-sensitive. For example, "earth_nav.dat.gz" gives 0, while
            // "Nav.dat" gives -1.
            if (name == b || name == b + ".gz") return kind;
        }
    }
    return -1;
}

// The value is written as a plain decimal integer; no scaling happens here.
std::string Micro(int64_t value) {
    return std::to_string(value);
}

/// Writes beside the target and renames, so a reader never sees half a file.
bool WriteText(const fs::path& path, const std::string& text, std::string* error) {
    fs::path temporary = path;
    // The temporary file sits beside the target, so the rename stays within one directory.
    temporary += ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        if (error) *error = "can not write " + path.string();
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose is checked too, because buffered data can fail to flush there. ok is true only if
    // both the write and the close succeed.
    ok = std::fclose(out) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(temporary, path, ec);
    if (!ok || ec) {
        // On any failure the temporary file is removed, and the target is left as it was.
        fs::remove(temporary, ec);
        if (error) *error = "can not write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

SourceFiles Importer::FindSources(const std::string& folder) {
    SourceFiles found;
    // The slot index matches the numbers KindOf returns.
    std::string* slots[4] = {&found.nav, &found.fix, &found.awy, &found.apt};
    // Breadth first: the shallowest file of each kind wins, in name order within a level.
    std::vector<fs::path> level{fs::path(folder)};
    for (int depth = 0; depth <= kSearchDepth && !level.empty(); ++depth) {
        std::vector<fs::path> next;
        std::vector<fs::path> files;
        for (const fs::path& dir : level) {
            std::error_code ec;
            // An unreadable folder ends only its own listing: ec stops the loop, and the search
            // goes on with the other folders.
            fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
            for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
                std::error_code kindError;
                // Symbolic links to folders are not followed. This keeps the search from running
                // in loops.
                if (it->is_directory(kindError) && !it->is_symlink(kindError))
                    next.push_back(it->path());
                else if (it->is_regular_file(kindError))
                    files.push_back(it->path());
            }
        }
        // Sorting makes the choice repeatable. For example, with a/nav.dat and b/earth_nav.dat on
        // the same level, a/nav.dat is taken and b's file is listed as ignored.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            int kind = KindOf(file.filename().string());
            if (kind < 0) continue;
            // A kind is filled once. Any later file of that kind, on the same level or deeper,
            // goes to ignored.
            if (slots[kind]->empty())
                *slots[kind] = file.string();
            else
                found.ignored.push_back(file.string());
        }
        std::sort(next.begin(), next.end());
        level = std::move(next);
    }
    return found;
}

std::string Importer::NavaidsText() const {
    std::string text;
    // This is a per-line size estimate and only a capacity hint.
    text.reserve(navaids.size() * 56);
    for (const NavaidOut& n : navaids) {
        text += n.ident + '|' + n.name + '|' + std::to_string(n.frequencyKhz) + '|' + n.kind + "|0|" +
                std::to_string(n.rangeNm) + '|' + Micro(n.pos.lat) + '|' + Micro(n.pos.lon) + '|' +
                std::to_string(n.elevationFt) + "|0\n";
    }
    return text;
}

std::string Importer::WaypointsText() const {
    std::string text;
    text.reserve(waypoints.size() * 28);
    for (const WaypointOut& w : waypoints) text += w.ident + '|' + Micro(w.pos.lat) + '|' + Micro(w.pos.lon) + "|0\n";
    return text;
}

std::string Importer::AirportsText() const {
    // With no cycle, airports.txt is still written, but empty; Run reports this case.
    if (cycle.empty()) return {};
    return "X|" + cycle + '|' + AiracDateRange(cycle) + "\n";
}

std::string Importer::AtsText() const {
    std::string text;
    for (const AirwayOut& a : airways) {
        // Each airway line carries its segment count, and exactly that many S lines follow it.
        text += "A|" + a.name + '|' + std::to_string(a.segments.size()) + '\n';
        for (const AirwayOut::Segment& s : a.segments) {
            text += "S|" + s.from + '|' + Micro(s.fromPos.lat) + '|' + Micro(s.fromPos.lon) + '|' + s.to + '|' +
                    Micro(s.toPos.lat) + '|' + Micro(s.toPos.lon) + '|' + std::to_string(s.value1) + '|' +
                    std::to_string(s.base) + '|' + std::to_string(s.top) + '\n';
        }
    }
    return text;
}

bool Importer::Write(const std::string& folder, std::string* error) {
    fs::path out(folder);
    fs::path scenery = out / "scenery";
    std::error_code ec;
    // create_directories makes the output folder too, if it is missing.
    fs::create_directories(scenery, ec);
    if (ec) {
        if (error) *error = "can not create " + scenery.string();
        return false;
    }
    // The chain stops at the first file that fails. Files already written stay, and error names
    // the one that failed.
    if (!WriteText(out / "navaids.txt", NavaidsText(), error) ||
        !WriteText(out / "waypoints.txt", WaypointsText(), error) ||
        !WriteText(out / "airports.txt", AirportsText(), error) || !WriteText(out / "ats.txt", AtsText(), error)) {
        return false;
    }
    // An earlier import's scenery files go; their number may differ.
    for (fs::directory_iterator it(scenery, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Only files named navimport-*.bgl are removed; other files in scenery stay. Removal
        // errors are ignored.
        if (name.rfind("navimport-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".bgl") == 0) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
    std::vector<Bgl::File> files = SceneryFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        std::string number = std::to_string(i + 1);
        // The number is zero-padded to three digits: 1 gives navimport-001.bgl, 42 gives 042, and
        // 1234 stays 1234.
        std::string name = "navimport-" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number + ".bgl";
        if (!Bgl::WriteFile(files[i], (scenery / name).string())) {
            if (error) *error = "can not write " + (scenery / name).string();
            return false;
        }
    }
    ReportSection& section = report.Section("written to " + out.string());
    section.Add("converted", "scenery file", "", files.size());
    // The suite prefers its binary cache over the text files: an old one would hide this import.
    fs::path cache = out / "bin.nd";
    // Reported only when a cache existed and its removal succeeded. A failed removal goes
    // unreported.
    if (fs::exists(cache, ec) && fs::remove(cache, ec))
        section.Add("skipped", "old binary cache bin.nd", "removed, so the suite reads the new files");
    return true;
}

bool Importer::Run(const std::string& source, const std::string& output, std::string* error) {
    std::error_code ec;
    // Fails both when the path is missing and when it is not a folder.
    if (!fs::is_directory(source, ec)) {
        if (error) *error = "no such folder: " + source;
        return false;
    }
    SourceFiles files = FindSources(source);
    ReportSection& found = report.Section("source " + source);
    for (const auto& [path, name] : {std::pair{files.nav, "nav.dat"}, std::pair{files.fix, "fix.dat"},
                                     std::pair{files.awy, "awy.dat"}, std::pair{files.apt, "apt.dat"}}) {
        if (path.empty()) found.Add("skipped", name, "not found");
    }
    for (const std::string& path : files.ignored)
        found.Add("skipped", "further file", "only the first of each kind is read", 1, path);
    // Run fails only when none of the four kinds was found; any one of them is enough.
    if (files.nav.empty() && files.fix.empty() && files.awy.empty() && files.apt.empty()) {
        if (error) *error = "no nav.dat, fix.dat, awy.dat or apt.dat (plain or .gz) in " + source;
        return false;
    }
    // Airways refer to fixes and navaids, and ILS wait for their runways: this order.
    if (!files.nav.empty()) ReadNav(files.nav);
    if (!files.fix.empty()) ReadFix(files.fix);
    if (!files.awy.empty()) ReadAwy(files.awy);
    if (!files.apt.empty()) ReadApt(files.apt);
    size_t unused = 0;
    // Counts the ILS entries whose used flag is still unset after all the reads.
    for (const IlsOut& i : ils) unused += i.used ? 0 : 1;
    if (!ils.empty()) {
        // ILS lines go to the last section whose title starts with "nav.dat". If there is none,
        // they go to the first section.
        ReportSection* nav = &report.sections.front();
        for (ReportSection& section : report.sections) {
            if (section.title.rfind("nav.dat", 0) == 0) nav = &section;
        }
        // For example, 10 ILS with 3 unused report 7 converted and 3 skipped.
        if (ils.size() > unused) {
            nav->Add("converted", "ILS or localiser", "to the scenery, on its runway", ils.size() - unused);
        }
        if (unused) {
            nav->Add("skipped", "ILS or localiser",
                     files.apt.empty() ? "no apt.dat to hold its runway"
                                       : "its runway is not among the converted airports' runways",
                     unused);
        }
    }
    if (cycle.empty()) found.Add("skipped", "data cycle", "no header names one: airports.txt stays empty");
    // Run writes the output whatever the readers reported, and its result is Write's result.
    return Write(output, error);
}

}  // namespace NavImport
