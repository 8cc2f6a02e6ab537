// The instructor server's view of HTTP: the request line, which paths may name a file, the reply
// header and the content types of the stored pages.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace Tav {

/// Longest method, path or version word kept from a request line.
constexpr size_t kRequestWordMax = 511;

struct RequestLine {
    std::string method;
    std::string path;
    std::string version;
    int words = 0;  ///< how many of the three were found
};

/// Reads the first line (up to and including its first line feed) of the size bytes received.
/// Words are separated by white space; a longer word is cut to kRequestWordMax characters.
RequestLine ParseRequestLine(const char* data, size_t size);

/// Whether a requested file path stays inside the web root: it starts with a single "/" and holds
/// no "..", backslash, percent escape, control character or empty folder name.
bool IsSafeWebPath(const std::string& path);

/// The reply header with its bare line feeds and the closing empty line.
std::string BuildReplyHeader(const char* status, const char* contentType, std::time_t now);

/// The content type for a file path by its extension (text after the last dot, any case):
/// "text/html" or "image/svg+xml"; null for any other, with the extension in *extension.
const char* ContentTypeFor(const std::string& path, std::string* extension);

/// The value of name in a query ("a=1&b=2"), as sent; empty when absent.
std::string QueryValue(const std::string& query, const char* name);

/// The value of the first header line called name (any case) in a request, without surrounding
/// blanks; empty when absent. Reads up to the blank line that ends the header.
std::string HeaderValue(const std::string& request, const char* name);

/// The value of cookie name in a Cookie header value; empty when absent.
std::string CookieValue(const std::string& cookies, const char* name);

/// Whether two secrets are equal, in a time that depends on the expected one's length only.
bool SameSecret(const std::string& given, const std::string& expected);

}  // namespace Tav
