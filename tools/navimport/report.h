// What an import read, converted, merged and skipped, counted per kind and reason, with the
// first few lines of each skipped kind as examples.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace NavImport {

struct ReportLine {
    std::string verb;    ///< "read", "converted", "merged", "skipped", "added"
    std::string what;    ///< e.g. "VOR-DME", "marker beacon"
    std::string reason;  ///< why, for merges and skips
    size_t count = 0;
    std::vector<std::string> examples;
};

class ReportSection {
public:
    std::string title;
    std::vector<ReportLine> lines;

    /// Adds count to the line with this verb, kind and reason (made on first use). An example
    /// (a line number and text) is kept for the first few.
    void Add(const std::string& verb, const std::string& what, const std::string& reason = "", size_t count = 1,
             const std::string& example = "");
    size_t Count(const std::string& verb, const std::string& what) const;
};

class Report {
public:
    ReportSection& Section(const std::string& title);
    const ReportSection* Find(const std::string& title) const;
    /// Count of a verb and kind in a section, over every reason; 0 when there is none.
    size_t Count(const std::string& title, const std::string& verb, const std::string& what) const;
    std::string Text() const;

    std::vector<ReportSection> sections;
};

}  // namespace NavImport
