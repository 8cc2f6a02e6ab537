// Request-line splitting, the web-root check, the reply header and content types.
#include "plugins/tav/http_request.h"

#include <strings.h>

#include <cstdio>

namespace Tav {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

RequestLine ParseRequestLine(const char* data, size_t size) {
    RequestLine line;
    if (data == nullptr) return line;
    size_t end = 0;
    while (end < size && data[end] != '\n') ++end;
    std::string* words[3] = {&line.method, &line.path, &line.version};
    size_t at = 0;
    while (line.words < 3) {
        while (at < end && IsSpace(data[at])) ++at;
        if (at >= end) break;
        size_t start = at;
        while (at < end && !IsSpace(data[at]) && data[at] != '\0') ++at;
        size_t length = at - start;
        words[line.words]->assign(data + start, length < kRequestWordMax ? length : kRequestWordMax);
        ++line.words;
        if (at < end && data[at] == '\0') break;  // a NUL ends the text as it would a C string
    }
    return line;
}

bool IsSafeWebPath(const std::string& path) {
    if (path.size() < 2 || path[0] != '/') return false;
    if (path.find("..") != std::string::npos) return false;
    if (path.find("//") != std::string::npos) return false;
    for (char c : path) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\' || c == '%' || c == '?' || c == ':') return false;
    }
    return path.back() != '/';
}

std::string BuildReplyHeader(const char* status, const char* contentType, std::time_t now) {
    // Day and month names spelt out here: strftime would follow the process locale.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char date[64] = "";
    std::tm utc{};
    if (gmtime_r(&now, &utc) != nullptr && utc.tm_wday >= 0 && utc.tm_wday < 7 && utc.tm_mon >= 0 && utc.tm_mon < 12)
        std::snprintf(date, sizeof(date), "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday], utc.tm_mday,
                      kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    std::string header = "HTTP/1.1 ";
    header += status;
    header += "\nServer: TAV Server\nDate: ";
    header += date;
    header += "\nContent-Type: ";
    header += contentType;
    header += "\nPragma: no-cache\nCache-Control: no-cache\nExpires: -1\nConnection: close\n\n";
    return header;
}

const char* ContentTypeFor(const std::string& path, std::string* extension) {
    size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    if (extension) *extension = ext;
    if (strcasecmp(ext.c_str(), "html") == 0) return "text/html";
    if (strcasecmp(ext.c_str(), "svg") == 0) return "image/svg+xml";
    return nullptr;
}

}  // namespace Tav
