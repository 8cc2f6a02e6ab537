// The request line, the web-root check, the reply header and the content types.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugins/tav/http_request.h"

namespace {

using Tav::ParseRequestLine;

// Only the first line is read, up to the first line feed with any carriage return dropped. Words
// are split on runs of spaces and at most three are kept; missing words stay empty, and words
// counts only the ones found, so an empty or blank line gives 0.
TEST(RequestLine, SplitsTheFirstLineIntoThreeWords) {
    struct Case {
        const char* text;
        int words;
        const char* method;
        const char* path;
        const char* version;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", 3, "GET", "/", "HTTP/1.1"},
        {"GET /index.html HTTP/1.1\nHost: x\n\n", 3, "GET", "/index.html", "HTTP/1.1"},  // bare line feeds
        {"POST /x HTTP/1.0\r\n", 3, "POST", "/x", "HTTP/1.0"},
        {"GET /only\r\nHTTP/1.1 is on the next line", 2, "GET", "/only", ""},
        {"GET", 1, "GET", "", ""},  // no line feed: the whole text is the line
        {"", 0, "", "", ""},
        {"\n", 0, "", "", ""},
        {"GET  /two-spaces  HTTP/1.1\n", 3, "GET", "/two-spaces", "HTTP/1.1"},
        {"GET / HTTP/1.1 extra words\n", 3, "GET", "/", "HTTP/1.1"},
    };
    for (const Case& c : cases) {
        Tav::RequestLine line = ParseRequestLine(c.text, std::strlen(c.text));
        EXPECT_EQ(line.words, c.words) << c.text;
        EXPECT_EQ(line.method, c.method) << c.text;
        EXPECT_EQ(line.path, c.path) << c.text;
        EXPECT_EQ(line.version, c.version) << c.text;
    }
}

// The bytes past the given six are 'A', so reading beyond size would lengthen the path.
TEST(RequestLine, ReadsOnlyTheBytesItIsGiven) {
    // The buffer continues past size without a terminator the parser could rely on.
    char buffer[16];
    std::memset(buffer, 'A', sizeof(buffer));
    std::memcpy(buffer, "GET /a", 6);
    Tav::RequestLine line = ParseRequestLine(buffer, 6);
    EXPECT_EQ(line.path, "/a");
    EXPECT_EQ(line.words, 2);
}

// The 2000-character path is cut to kRequestWordMax characters, and parsing goes on at the next
// space, so the version is still read and words is 3.
TEST(RequestLine, CutsWordsLongerThanTheirBuffer) {
    std::string text = "GET /" + std::string(2000, 'p') + " HTTP/1.1\n";
    Tav::RequestLine line = ParseRequestLine(text.data(), text.size());
    EXPECT_EQ(line.path.size(), Tav::kRequestWordMax);
    EXPECT_EQ(line.version, "HTTP/1.1");
    EXPECT_EQ(line.words, 3);
}

TEST(RequestLine, StopsAtANulByte) {
    const char text[] = "GET /a\0b HTTP/1.1\n";
    // sizeof - 1 passes the embedded NUL as part of the text; the parser stops there, so nothing
    // after "/a" is read and words is 2.
    Tav::RequestLine line = ParseRequestLine(text, sizeof(text) - 1);
    EXPECT_EQ(line.path, "/a");
    EXPECT_EQ(line.words, 2);
}

// A path passes only when it starts with a single "/", has non-empty segments with no "..",
// encoded dots or slashes, backslashes or control characters, and names a file rather than a
// folder.
TEST(WebPath, AcceptsPagesInsideTheRootOnly) {
    for (const char* good : {"/index.html", "/default.html", "/img/map.svg", "/a.b.c.html", "/style.css"})
        EXPECT_TRUE(Tav::IsSafeWebPath(good)) << good;
    struct Bad {
        const char* path;
        const char* why;
    } bad[] = {
        {"/../secret.html", "parent folder"},
        {"/img/../../x.html", "parent folder further in"},
        {"/..", "parent folder alone"},
        {"/%2e%2e/x.html", "encoded parent folder"},
        {"/%2fetc/passwd", "encoded separator"},
        {"//etc/passwd", "absolute path after the root"},
        {"/img//x.svg", "empty folder name"},
        {"index.html", "relative to the working folder"},
        {"http://host/index.html", "absolute form"},
        {"/\\..\\x.html", "backslash separators"},
        {"/a\tb.html", "control character"},
        {"/img/", "a folder"},
        {"/", "the root itself (the server maps it to the index page first)"},
        {"", "empty"},
    };
    for (const Bad& b : bad) EXPECT_FALSE(Tav::IsSafeWebPath(b.path)) << b.why;
}

TEST(ReplyHeader, HasEveryLineWithBareLineFeeds) {
    // Every header line ends with a bare line feed and an empty line closes the header; time 0
    // gives the Unix epoch in the Date line.
    std::string header = Tav::BuildReplyHeader("200 OK", "text/xml", 0);
    EXPECT_EQ(header,
              "HTTP/1.1 200 OK\nServer: TAV Server\nDate: Thu, 01 Jan 1970 00:00:00 GMT\nContent-Type: text/xml\n"
              "Pragma: no-cache\nCache-Control: no-cache\nExpires: -1\nConnection: close\n\n");
    EXPECT_EQ(header.find('\r'), std::string::npos);
    // For any other time the Date line follows the given Unix time, in GMT and in the same
    // day-month-year form.
    EXPECT_NE(Tav::BuildReplyHeader("404 Not Found", "text/html", 1700000000)
                  .find("\nDate: Tue, 14 Nov 2023 22:13:20 GMT\n"),
              std::string::npos);
}

// The extension is compared without regard to case; a known one gives its type, an unknown one
// such as css gives nullptr but still reports the extension, and a name without one gives nullptr.
TEST(ContentType, ByExtensionInAnyCase) {
    std::string extension;
    EXPECT_STREQ(Tav::ContentTypeFor("data/html/index.html", &extension), "text/html");
    EXPECT_STREQ(Tav::ContentTypeFor("data/html/INDEX.HTML", &extension), "text/html");
    EXPECT_STREQ(Tav::ContentTypeFor("data/html/map.Svg", &extension), "image/svg+xml");
    EXPECT_EQ(Tav::ContentTypeFor("data/html/style.css", &extension), nullptr);
    EXPECT_EQ(extension, "css");
    EXPECT_EQ(Tav::ContentTypeFor("data/html/noext", &extension), nullptr);
}

TEST(RequestFields, QueryHeaderAndCookieValues) {
    // QueryValue matches whole key names only, so "xkeys" does not count as "keys"; a key without
    // "=" or with nothing after it gives an empty value.
    EXPECT_EQ(Tav::QueryValue("side=1&keys=65,66", "keys"), "65,66");
    EXPECT_EQ(Tav::QueryValue("side=1&keys=65", "side"), "1");
    EXPECT_EQ(Tav::QueryValue("xkeys=1&keys=2", "keys"), "2");
    EXPECT_EQ(Tav::QueryValue("keys&keys=", "keys"), "");
    EXPECT_EQ(Tav::QueryValue("", "keys"), "");
    const std::string request = "GET / HTTP/1.1\r\nHost: x\r\ncookie:  a=1; tav_token=abc ;b=2 \r\n"
                                "X-Authorization: no\r\n\r\nAuthorization: body\r\n";
    // Header names match without regard to case, spaces around the value are trimmed, and the
    // search stops at the empty line that ends the header; "X-Authorization" does not count as
    // "Authorization".
    EXPECT_EQ(Tav::HeaderValue(request, "Cookie"), "a=1; tav_token=abc ;b=2");
    EXPECT_EQ(Tav::HeaderValue(request, "Host"), "x");
    EXPECT_EQ(Tav::HeaderValue(request, "Authorization"), "");  // only after the header's end
    EXPECT_EQ(Tav::HeaderValue("GET / HTTP/1.1\nHost:y\n\n", "host"), "y");
    // A cookie value runs up to the next semicolon and keeps the space before it; "xtav_token"
    // does not count as "tav_token".
    EXPECT_EQ(Tav::CookieValue("a=1; tav_token=abc ;b=2", "tav_token"), "abc ");
    EXPECT_EQ(Tav::CookieValue("xtav_token=1; tav_token=2", "tav_token"), "2");
    EXPECT_EQ(Tav::CookieValue("a=1", "tav_token"), "");
}

TEST(RequestFields, SecretsMatchOnlyWhole) {
    struct Case {
        std::string given;
        const char* expected;
        bool same;
    } cases[] = {
        {"abc", "abc", true}, {"abd", "abc", false}, {"ab", "abc", false},
        {"abcd", "abc", false}, {"", "abc", false}, {"", "", false},
        {std::string("abc\0", 4), "abc", false},
    };
    // A secret matches only when length and every byte agree; an empty expected secret matches
    // nothing, not even an empty one, and an embedded NUL counts as an extra byte.
    for (const Case& c : cases) EXPECT_EQ(Tav::SameSecret(c.given, c.expected), c.same) << c.given;
}

}  // namespace
