// The cockpit view's requests: its page, a window's picture stream or newest picture, and
// clicks into a window.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "plugins/tav/http_request.h"
#include "plugins/tav/view_page.h"
#include "plugins/tav/web_server.h"
#include "varnel/i_input.h"

namespace Tav {

namespace {

// A whole decimal number within [low, high]; false for anything else, empty included.
bool ParseWhole(const std::string& text, long low, long high, long* out) {
    // Text longer than nine digits is refused before strtol, so the value stays well inside a
    // long. The errno and end checks then reject overflow and trailing characters, so "12x" fails
    // because end stops at 'x' and not at the terminating '\0'.
    if (text.empty() || text.size() > 9) return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    *out = value;
    return true;
}

}  // namespace

WebServer::Outcome WebServer::AnswerView(Sink& sink, bool post, const std::string& route, const std::string& query,
                                         const std::string& pageHeader, StreamTarget* stream) {
    // The page itself is the only request answered without a window number. It is built from the
    // list of windows that view reports.
    if (route == kViewPagePath && !post) {
        // The body is written only when the header went out.
        if (SendHeader(sink, "200 OK", "text/html; charset=utf-8", pageHeader)) {
            std::string page = ViewPageHtml(view->Windows());
            sink.Write(page.data(), page.size());
        }
        return Outcome::kClose;
    }
    long window = 0;
    // Every other route needs ?window= within 0 to kWindowViewMax - 1. HostWindowSource::Windows
    // caps its list at that same bound.
    if (!ParseWhole(QueryValue(query, "window"), 0, kWindowViewMax - 1, &window)) {
        SendHeader(sink, "400 Bad Request", "text/plain");
        return Outcome::kClose;
    }
    if (post) {
        // The button defaults to kKeyMouseLeft when the query has none. A given button must lie
        // between kKeyMouseLeft and kKeyMouseRight.
        long x = 0, y = 0, button = kKeyMouseLeft;
        std::string buttonText = QueryValue(query, "button");
        // A POST is accepted only on the click path, with x and y each a whole number from 0 to
        // 65535.
        bool ok = route == kViewClickPath && ParseWhole(QueryValue(query, "x"), 0, 65535, &x) &&
                  ParseWhole(QueryValue(query, "y"), 0, 65535, &y) &&
                  (buttonText.empty() || ParseWhole(buttonText, kKeyMouseLeft, kKeyMouseRight, &button));
        if (!ok) {
            SendHeader(sink, "400 Bad Request", "text/plain");
            return Outcome::kClose;
        }
        // Refused: no such window, a point outside it, or clicks coming faster than it draws.
        bool queued = view->Click(static_cast<int32_t>(window), static_cast<int32_t>(x), static_cast<int32_t>(y),
                                  static_cast<uint32_t>(button));
        // Both answers carry no body. 204 means the click was queued and 409 means view refused
        // it.
        SendHeader(sink, queued ? "204 No Content" : "409 Conflict", "text/plain");
        return Outcome::kClose;
    }
    bool streamRoute = route == kViewStreamPath;
    if (!streamRoute && route != kViewFramePath) {
        SendHeader(sink, "404 Not Found", "text/html");
        return Outcome::kClose;
    }
    // The window number passed the range check, but it can still be past the windows view
    // currently reports, which is answered 404.
    if (static_cast<size_t>(window) >= view->Windows().size()) {
        SendHeader(sink, "404 Not Found", "text/html");
        return Outcome::kClose;
    }
    // The stream and the single picture are both refused with 503 once OpenStreams reaches
    // settings.streamsMax. This check comes before Watch, so a refused request starts no watch.
    if (OpenStreams() >= settings.streamsMax) {
        SendHeader(sink, "503 Service Unavailable", "text/html");
        return Outcome::kClose;
    }
    // The watch and the window in stream are set before kStream is returned, so the server loop
    // knows which window this connection is fed from.
    view->Watch(static_cast<int32_t>(window));
    stream->window = static_cast<int>(window);
    if (!streamRoute) {
        // Answered by the server loop once a picture taken after this request is there.
        stream->kind = StreamTarget::Kind::kOnePicture;
        return Outcome::kStream;
    }
    stream->kind = StreamTarget::Kind::kPictures;
    // Only the multipart header goes out here, with bare \n line ends and Connection: close. The
    // parts marked by kViewBoundary are written later by the server loop.
    std::string head =
        std::string("HTTP/1.1 200 OK\nServer: TAV Server\nContent-Type: multipart/x-mixed-replace; boundary=") +
        kViewBoundary + "\nCache-Control: no-cache\nPragma: no-cache\nConnection: close\n\n";
    sink.Write(head.data(), head.size());
    return Outcome::kStream;
}

}  // namespace Tav
