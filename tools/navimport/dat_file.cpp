/*
 * Streams a text file, gzip-compressed or plain, through zlib into a 1 MiB buffer and hands out
 * its lines as string_views. Open checks the path, opens it and reads the first few lines until it
 * reaches the version line. Next then skips blank lines and stops at a "99" line. ReadLine does
 * the work for both and calls Fill for more bytes; Fill first moves any partial line into carry. A
 * returned view points into buffer or carry, so it is valid only until the next read. When a label
 * was kept, the progress bar on standard error is redrawn after each refill.
 */
#include "tools/navimport/dat_file.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace NavImport {

namespace {
constexpr size_t kChunk = 1 << 20;
constexpr size_t kMaxLine = 1 << 16;  // longer lines are cut: no record needs more
// Open keeps the label only for files of at least this size, measured on disk, so the compressed
// size for .gz files; smaller files get no bar.
constexpr uint64_t kProgressMinBytes = 1u << 20;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}
}  // namespace

DatFile::~DatFile() {
    if (gz) gzclose(static_cast<gzFile>(gz));
    // lastPercent starts at -1, so the final 100% line and its newline appear only if a bar was
    // drawn at least once.
    if (label.size() && lastPercent >= 0) DrawProgress(true);
}

bool DatFile::Open(const std::string& path, const std::string& progressLabel) {
    struct stat info;
    // Directories and other non-regular paths fail here. st_size is the on-disk size, which
    // DrawProgress compares with gzoffset.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    fileSize = static_cast<uint64_t>(info.st_size);
    gz = gzopen(path.c_str(), "rb");
    if (!gz) return false;
    gzbuffer(static_cast<gzFile>(gz), 256 * 1024);
    buffer.resize(kChunk);
    if (fileSize >= kProgressMinBytes) label = progressLabel;
    // Line 1 is "I", "A" or empty; line 2 "<version> Version - ...". Some files put blank
    // lines first.
    std::string_view line;
    // Only four lines are examined, and blank, "I" and "A" lines are skipped. A version line that
    // comes after four such lines makes Open fail.
    for (int i = 0; i < 4; ++i) {
        if (!ReadLine(&line)) return false;
        size_t start = 0;
        while (start < line.size() && IsBlank(line[start])) ++start;
        line.remove_prefix(start);
        if (line.empty() || line == "I" || line == "A") continue;
        char* after = nullptr;
        // strtol needs a terminated string, so at most 16 characters are copied. For example,
        // "1100 Version - ..." gives the value 1100, and after points at the space.
        std::string text(line.substr(0, 16));
        long value = std::strtol(text.c_str(), &after, 10);
        // Fails when the line does not start with digits or when the number is zero or negative.
        if (after == text.c_str() || value <= 0) return false;
        std::string_view rest(line.substr(static_cast<size_t>(after - text.c_str())));
        while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
        if (rest.substr(0, 7) != "Version" && rest.substr(0, 7) != "version") return false;
        version = static_cast<int>(value);
        // header keeps the version line with its leading blanks removed.
        header = std::string(line);
        return true;
    }
    return false;
}

bool DatFile::Fill() {
    if (eof) return false;
    // The unread tail, a line still without its newline, moves into carry before gzread overwrites
    // the buffer.
    if (begin < end) {
        carry.append(buffer.data() + begin, end - begin);
    }
    begin = end = 0;
    int got = gzread(static_cast<gzFile>(gz), buffer.data(), static_cast<unsigned>(buffer.size()));
    // A result of zero (end of data) and a negative result (read error) both end the reading for
    // good.
    if (got <= 0) {
        eof = true;
        return false;
    }
    end = static_cast<size_t>(got);
    if (!label.empty()) DrawProgress(false);
    return true;
}

bool DatFile::ReadLine(std::string_view* line) {
    // Clearing carry invalidates any earlier view that pointed into it.
    carry.clear();
    for (;;) {
        const char* start = buffer.data() + begin;
        const void* nl = begin < end ? std::memchr(start, '\n', end - begin) : nullptr;
        if (nl) {
            size_t length = static_cast<size_t>(static_cast<const char*>(nl) - start);
            ++lineNumber;
            // Fast path: the whole line lies in the buffer, so the view points there and nothing
            // is copied.
            if (carry.empty()) {
                *line = std::string_view(start, length);
            } else {
                carry.append(start, length);
                *line = carry;
            }
            begin += length + 1;
            if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
            // For example, a 70000-byte line is returned as its first 65536 bytes.
            if (line->size() > kMaxLine) *line = line->substr(0, kMaxLine);
            return true;
        }
        if (carry.size() > kMaxLine) {
            // A run without line ends: keep its start, drop the rest as it streams past.
            begin = end;
        }
        // At the end of the data, a last line without a newline is still returned.
        if (!Fill()) {
            if (carry.empty()) return false;
            ++lineNumber;
            *line = carry;
            if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
            return true;
        }
    }
}

bool DatFile::Next(std::string_view* line) {
    // After "99", nothing more is read, even if lines follow it.
    if (sawEnd) return false;
    while (ReadLine(line)) {
        size_t start = 0;
        while (start < line->size() && IsBlank((*line)[start])) ++start;
        size_t stop = line->size();
        while (stop > start && IsBlank((*line)[stop - 1])) --stop;
        *line = line->substr(start, stop - start);
        if (line->empty()) continue;
        // The end mark matches only when the trimmed line is exactly "99"; "990" is a record.
        if (*line == "99") {
            sawEnd = true;
            return false;
        }
        return true;
    }
    return false;
}

void DatFile::DrawProgress(bool done) {
    int percent = 100;
    if (!done) {
        z_off_t at = gzoffset(static_cast<gzFile>(gz));
        // Progress is the compressed offset divided by the file size, and a size of zero gives 0%.
        // For example, 3 MiB read of a 12 MiB file gives 25%.
        percent = fileSize ? static_cast<int>(100.0 * static_cast<double>(at) / static_cast<double>(fileSize)) : 0;
        if (percent > 100) percent = 100;
    }
    // Redraws only when the percentage changes, but the final call always draws.
    if (percent == lastPercent && !done) return;
    lastPercent = percent;
    constexpr int kWidth = 40;
    char bar[kWidth + 1];
    // For example, 37% fills 37*40/100 = 14 of the 40 cells.
    int filled = percent * kWidth / 100;
    for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kWidth] = '\0';
    // The leading \r moves back to the start of the line, so each draw overwrites the last one.
    std::fprintf(stderr, "\r  %-10s [%s] %3d%%%s", label.c_str(), bar, percent, done ? "\n" : "");
    std::fflush(stderr);
}

void Tokens(std::string_view line, size_t maxTokens, std::vector<std::string_view>* tokens) {
    tokens->clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size()) break;
        // With maxTokens 3, "  A  B  C D  " gives "A", "B" and "C D". A maxTokens of 0 never
        // matches, so the line is split at every blank run.
        if (tokens->size() + 1 == maxTokens) {
            size_t stop = line.size();
            while (stop > i && IsBlank(line[stop - 1])) --stop;
            tokens->push_back(line.substr(i, stop - i));
            return;
        }
        size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        tokens->push_back(line.substr(start, i - start));
    }
}

}  // namespace NavImport
