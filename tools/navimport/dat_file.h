// One X-Plane .dat file, plain or gzip-compressed, read line by line: the two header lines,
// then the records up to the closing "99". Line ends CRLF or LF; bytes are not assumed UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace NavImport {

class DatFile {
public:
    DatFile() = default;
    ~DatFile();
    DatFile(const DatFile&) = delete;
    DatFile& operator=(const DatFile&) = delete;

    /// Opens the file and reads its header; false when it can not be opened or has no
    /// "<version> Version" line. progressLabel non-empty draws a bar on standard error.
    bool Open(const std::string& path, const std::string& progressLabel = "");
    /// The next record line without its line end, skipping blank lines; false at "99" or the
    /// end of the file.
    bool Next(std::string_view* line);

    int version = 0;
    std::string header;  ///< the version line
    size_t lineNumber = 0;
    bool sawEnd = false;  ///< the closing "99" was there

private:
    bool ReadLine(std::string_view* line);
    bool Fill();
    void DrawProgress(bool done);
    void* gz = nullptr;
    std::vector<char> buffer;
    size_t begin = 0, end = 0;
    bool eof = false;
    std::string carry;
    uint64_t fileSize = 0;
    std::string label;
    int lastPercent = -1;
};

/// Splits a record line at runs of blanks into at most maxTokens tokens; the last token runs to
/// the end of the line (names with blanks). Tabs count as blanks.
void Tokens(std::string_view line, size_t maxTokens, std::vector<std::string_view>* tokens);

}  // namespace NavImport
