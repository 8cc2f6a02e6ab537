// Request-line splitting, the web-root check, the reply header and content types.
#include "plugins/tav/http_request.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace Tav {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

RequestLine ParseRequestLine(const char* data, size_t size) {
    RequestLine line;
    // With null data, the result has empty words and a count of 0.
    if (data == nullptr) return line;
    size_t end = 0;
    while (end < size && data[end] != '\n') ++end;
    std::string* words[3] = {&line.method, &line.path, &line.version};
    size_t at = 0;
    // At most three words are taken; any further words on the line are ignored.
    while (line.words < 3) {
        while (at < end && IsSpace(data[at])) ++at;
        if (at >= end) break;
        size_t start = at;
        while (at < end && !IsSpace(data[at]) && data[at] != '\0') ++at;
        size_t length = at - start;
        words[line.words]->assign(data + start, length < kRequestWordMax ? length : kRequestWordMax);
        ++line.words;
        // The word before the NUL is still kept, and the loop stops there.
        if (at < end && data[at] == '\0') break;  // a NUL ends the text as it would a C string
    }
    return line;
}

bool IsSafeWebPath(const std::string& path) {
    // Rejects a bare "/" and any path without a leading slash. The trailing-slash check at the end
    // also rejects "/pages/", while "/pages/a.html" passes.
    if (path.size() < 2 || path[0] != '/') return false;
    if (path.find("..") != std::string::npos) return false;
    if (path.find("//") != std::string::npos) return false;
    for (char c : path) {
        unsigned char u = static_cast<unsigned char>(c);
        // Control bytes, DEL, backslash, '%', '?' and ':' are refused, so no encoded or
        // query-bearing path is ever taken as a file name.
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
    // If gmtime_r fails or gives an out-of-range weekday or month, the Date line stays empty
    // rather than indexing past the name tables.
    if (gmtime_r(&now, &utc) != nullptr && utc.tm_wday >= 0 && utc.tm_wday < 7 && utc.tm_mon >= 0 && utc.tm_mon < 12)
        std::snprintf(date, sizeof(date), "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday], utc.tm_mday,
                      kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    std::string header = "HTTP/1.1 ";
    header += status;
    header += "\nServer: TAV Server\nDate: ";
    header += date;
    header += "\nContent-Type: ";
    header += contentType;
    // Every line ends with a bare line feed, and the three cache headers ask clients not to cache
    // the reply.
    header += "\nPragma: no-cache\nCache-Control: no-cache\nExpires: -1\nConnection: close\n\n";
    return header;
}

const char* ContentTypeFor(const std::string& path, std::string* extension) {
    size_t dot = path.rfind('.');
    // A path without a dot gives an empty extension and therefore a null content type.
    std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    if (extension) *extension = ext;
    if (strcasecmp(ext.c_str(), "html") == 0) return "text/html";
    if (strcasecmp(ext.c_str(), "svg") == 0) return "image/svg+xml";
    return nullptr;
}

std::string QueryValue(const std::string& query, const char* name) {
    size_t nameLength = std::strlen(name);
    size_t at = 0;
    // Using <= lets an empty last part be checked; after the last part, at becomes size + 1 and
    // the loop ends. The name match is exact and needs '=' right after it, so for "a=1&token=xy"
    // the name "token" gives "xy" and "a=" gives an empty value.
    while (at <= query.size()) {
        size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        if (end - at > nameLength && query.compare(at, nameLength, name) == 0 && query[at + nameLength] == '=')
            return query.substr(at + nameLength + 1, end - at - nameLength - 1);
        at = end + 1;
    }
    return std::string();
}

std::string HeaderValue(const std::string& request, const char* name) {
    size_t nameLength = std::strlen(name);
    // Starts after the request line and stops at the first empty line, whether bare or holding
    // only a carriage return.
    size_t at = request.find('\n');
    while (at != std::string::npos && at + 1 < request.size()) {
        size_t start = at + 1;
        size_t end = request.find('\n', start);
        if (end == std::string::npos) end = request.size();
        if (end == start || (end == start + 1 && request[start] == '\r')) break;  // the blank line
        // The name is compared without regard to case, and a colon must follow it directly.
        if (end - start > nameLength && strncasecmp(request.c_str() + start, name, nameLength) == 0 &&
            request[start + nameLength] == ':') {
            size_t from = start + nameLength + 1;
            size_t to = end;
            while (from < to && IsSpace(request[from])) ++from;
            while (to > from && IsSpace(request[to - 1])) --to;
            return request.substr(from, to - from);
        }
        at = end;
    }
    return std::string();
}

std::string CookieValue(const std::string& cookies, const char* name) {
    size_t nameLength = std::strlen(name);
    size_t at = 0;
    while (at < cookies.size()) {
        while (at < cookies.size() && (cookies[at] == ' ' || cookies[at] == ';')) ++at;
        size_t end = cookies.find(';', at);
        if (end == std::string::npos) end = cookies.size();
        if (end - at > nameLength && cookies.compare(at, nameLength, name) == 0 && cookies[at + nameLength] == '=')
            return cookies.substr(at + nameLength + 1, end - at - nameLength - 1);
        at = end;
    }
    return std::string();
}

bool SameSecret(const std::string& given, const std::string& expected) {
    // Every byte of the expected secret is looked at whatever the given one holds.
    volatile unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (size_t i = 0; i < expected.size(); ++i) {
        unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        difference = static_cast<unsigned char>(difference | (g ^ static_cast<unsigned char>(expected[i])));
    }
    // An empty expected secret never matches, even an empty given one.
    return difference == 0 && !expected.empty();
}

}  // namespace Tav
