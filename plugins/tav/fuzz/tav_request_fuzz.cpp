// Feeds arbitrary bytes to the request-line reader, the path check, the command query decoder
// with its field splitting, the header, cookie and token readers, and the weather observation reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "plugins/tav/http_request.h"
#include "plugins/tav/query_decoder.h"
#include "shared/debug/debug.h"
#include "plugins/tav/weather_report.h"
#include "plugins/tav/xml_reply.h"

namespace {

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (SilenceLog(), true);
    (void)once;
    const char* text = reinterpret_cast<const char*>(data);
    size_t bounded = size < 512 ? size : 512;
    Tav::RequestLine line = Tav::ParseRequestLine(text, bounded);
    (void)Tav::IsSafeWebPath(line.path);
    if (line.path.compare(0, 2, "/?") == 0) {
        std::string command, value;
        if (Tav::DecodeQuery(line.path.substr(2), &command, &value)) {
            for (const std::string& field : Tav::SplitFields(value)) {
                (void)Tav::ReadInteger(field);
                (void)Tav::ReadDecimal(field);
            }
            (void)Tav::EscapeXml(command + value);
        }
    }
    std::string whole(text, size);
    (void)Tav::CookieValue(Tav::HeaderValue(whole, "Cookie"), "tav_token");
    (void)Tav::SameSecret(Tav::QueryValue(line.path, "token"), "token");
    Tav::WeatherReport report;
    report.altitude = static_cast<int32_t>(size * 100);
    (void)Tav::ReadObservation(whole, &report);
    return 0;
}
