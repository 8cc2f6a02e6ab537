/*
 * Collects import counts into titled sections and prints them as indented text. Each section holds
 * lines keyed by verb, kind and reason. Report::Section finds or appends a section by title,
 * ReportSection::Add merges a count into a matching line or appends a new one, and the Count
 * methods sum over every reason. Every lookup is a linear scan, so sections and lines keep the
 * order in which they were first used.
 */
#include "tools/navimport/report.h"

namespace NavImport {

namespace {
constexpr size_t kExamples = 3;
}

void ReportSection::Add(const std::string& verb, const std::string& what, const std::string& reason, size_t count,
                        const std::string& example) {
    for (ReportLine& line : lines) {
        if (line.verb == verb && line.what == what && line.reason == reason) {
            line.count += count;
            // A repeated key adds to the count, but examples stop at kExamples, so a line keeps
            // only the first three non-empty examples it was given.
            if (!example.empty() && line.examples.size() < kExamples) line.examples.push_back(example);
            return;
        }
    }
    ReportLine line{verb, what, reason, count, {}};
    if (!example.empty()) line.examples.push_back(example);
    lines.push_back(std::move(line));
}

size_t ReportSection::Count(const std::string& verb, const std::string& what) const {
    size_t total = 0;
    for (const ReportLine& line : lines) {
        if (line.verb == verb && line.what == what) total += line.count;
    }
    return total;
}

ReportSection& Report::Section(const std::string& title) {
    for (ReportSection& section : sections) {
        if (section.title == title) return section;
    }
    // A title seen for the first time is appended with no lines, so the first Section call for a
    // title creates it.
    sections.push_back(ReportSection{title, {}});
    return sections.back();
}

const ReportSection* Report::Find(const std::string& title) const {
    for (const ReportSection& section : sections) {
        if (section.title == title) return &section;
    }
    return nullptr;
}

size_t Report::Count(const std::string& title, const std::string& verb, const std::string& what) const {
    const ReportSection* section = Find(title);
    return section ? section->Count(verb, what) : 0;
}

std::string Report::Text() const {
    std::string text;
    for (const ReportSection& section : sections) {
        text += section.title + "\n";
        // What was read first, then what became of it.
        std::vector<const ReportLine*> ordered;
        // Lines are printed grouped by verb in this fixed order, keeping insertion order within
        // each verb. A line whose verb is not one of these five is never printed.
        for (const char* verb : {"read", "converted", "added", "merged", "skipped"}) {
            for (const ReportLine& line : section.lines) {
                if (line.verb == verb) ordered.push_back(&line);
            }
        }
        for (const ReportLine* entry : ordered) {
            const ReportLine& line = *entry;
            text += "  " + line.verb + " " + std::to_string(line.count) + " " + line.what;
            if (!line.reason.empty()) text += ": " + line.reason;
            text += "\n";
            for (const std::string& example : line.examples) text += "      " + example + "\n";
        }
    }
    return text;
}

}  // namespace NavImport
