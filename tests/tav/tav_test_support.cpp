// The instructor station's test stand-ins.
#include "tests/tav/tav_test_support.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "shared/assets/asset_writer.h"
#include "varnel/data_failures.h"
#include "varnel/data_ids.h"
#include "varnel/data_sim_commands.h"

namespace TavTest {

namespace {

// Copy-constructs a T from the caller's payload. The control block keeps T's own deleter, so the
// copy is destroyed as a T even when held as shared_ptr<void>.
template <typename T>
std::shared_ptr<void> Copy(void* payload) {
    return std::make_shared<T>(*static_cast<const T*>(payload));
}

}  // namespace

// Hands back the very pointer given to Provide, not a copy. With a null out it only reports
// whether the block is present.
bool FakeBus::GetData(int32_t id, void** out) {
    std::lock_guard<std::mutex> hold(lock);
    auto found = blocks.find(id);
    if (found == blocks.end()) return false;
    if (out) *out = found->second;
    return true;
}

// Only the listed IDs are recorded, each copied as its own record type, so the caller's payload
// need not outlive the call. Any other ID returns false and records nothing.
bool FakeBus::SetData(int32_t id, void* payload) {
    std::shared_ptr<void> copy;
    switch (id) {
    case kDataSetPosition: copy = Copy<DataSetPosition>(payload); break;
    case kDataSetPushback: copy = Copy<DataSetPushback>(payload); break;
    case kDataSetSlew: copy = Copy<DataSetSlew>(payload); break;
    case kDataSetWeatherTheme: copy = Copy<DataSetWeatherTheme>(payload); break;
    case kDataSetWeather: copy = Copy<DataSetWeather>(payload); break;
    case kDataSetTraffic: copy = Copy<DataSetTraffic>(payload); break;
    case kDataSetFuel: copy = Copy<DataSetFuel>(payload); break;
    case kDataSetPayload: copy = Copy<DataSetPayload>(payload); break;
    case kDataSimulationCommand: copy = Copy<DataSimulationCommand>(payload); break;
    case kDataSetFailures: copy = Copy<DataSetFailures>(payload); break;
    case kDataEngineAutoStart: copy = Copy<DataEngineAutoStart>(payload); break;
    case kDataSetClock: copy = Copy<DataSetClock>(payload); break;
    default: return false;
    }
    // The copy is made before taking the lock; only the append to the shared log is guarded.
    std::lock_guard<std::mutex> hold(lock);
    sent.push_back({id, copy});
    return true;
}

// The bus stores the pointer without taking ownership. The block must stay alive until Withdraw or
// the bus's end, and a second Provide for the same ID replaces the first.
void FakeBus::Provide(int32_t id, void* block) {
    std::lock_guard<std::mutex> hold(lock);
    blocks[id] = block;
}

void FakeBus::Withdraw(int32_t id) {
    std::lock_guard<std::mutex> hold(lock);
    blocks.erase(id);
}

// Returns a snapshot under the lock, so callers can iterate while other threads keep sending; the
// records share their payloads with the log.
std::vector<SentRecord> FakeBus::Sent() {
    std::lock_guard<std::mutex> hold(lock);
    return sent;
}

void FakeBus::ClearSent() {
    std::lock_guard<std::mutex> hold(lock);
    sent.clear();
}

FakeDatabase::~FakeDatabase() {
    // Runways and parking spots belong to their airports.
    for (NavObject* object : objects) {
        if (AsAirport(object)) delete object;
    }
}

// Linear scan that ignores case; the first airport with a matching ident wins, and other object
// kinds are skipped.
Airport* FakeDatabase::FindAirport(const char* ident) {
    for (NavObject* object : objects) {
        Airport* airport = AsAirport(object);
        if (airport && strcasecmp(airport->ident.c_str(), ident) == 0) return airport;
    }
    return nullptr;
}

// A null airport gives null rather than a crash; designators compare without case, so "09l" finds
// "09L".
Runway* FakeDatabase::FindRunway(Airport* airport, const char* designator) {
    if (!airport) return nullptr;
    for (Runway* runway : airport->runways)
        if (strcasecmp(runway->ident.c_str(), designator) == 0) return runway;
    return nullptr;
}

Parking* FakeDatabase::FindParking(Airport* airport, const char* ident) {
    if (!airport) return nullptr;
    for (Parking* parking : airport->parkings)
        if (strcasecmp(parking->ident.c_str(), ident) == 0) return parking;
    return nullptr;
}

// The airport goes into the shared object list, which the destructor frees.
Airport* FakeDatabase::AddAirport(const std::string& ident, const std::string& name, double latitude,
                                  double longitude) {
    auto* airport = new Airport();
    airport->ident = ident;
    airport->name = name;
    airport->latitude = latitude;
    airport->longitude = longitude;
    objects.push_back(airport);
    return airport;
}

// The airport must be non-null; the runway is owned through its airport's list.
Runway* FakeDatabase::AddRunway(Airport* airport, const std::string& ident, double latitude, double longitude,
                                float heading) {
    auto* runway = new Runway();
    runway->ident = ident;
    runway->latitude = latitude;
    runway->longitude = longitude;
    runway->heading = heading;
    airport->runways.push_back(runway);
    return runway;
}

Parking* FakeDatabase::AddParking(Airport* airport, const std::string& ident, const std::string& name,
                                  double latitude, double longitude, float heading) {
    auto* parking = new Parking();
    parking->ident = ident;
    parking->name = name;
    parking->latitude = latitude;
    parking->longitude = longitude;
    parking->parkingHeading = heading;
    airport->parkings.push_back(parking);
    return parking;
}

// The current directory is saved before changing it so the destructor can return to it. A failed
// chdir is reported as a non-fatal test failure, and the object is still built.
WebRootFolder::WebRootFolder() {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof(cwd))) previous = cwd;
    TestSupport::MakeFolders(folder / "data/html");
    if (chdir(folder.Path().c_str()) != 0) ADD_FAILURE() << "cannot enter " << folder.Path();
}

// Goes back only when a previous directory was captured.
WebRootFolder::~WebRootFolder() {
    if (!previous.empty() && chdir(previous.c_str()) != 0) previous.clear();
}

// Example: path "/index.html" gives stem "data/html/index.html", default name "data/html/index",
// and the encoded page is written to data/html/index.htmlx. With no dot, rfind gives npos and the
// whole stem is the name.
void WebRootFolder::Store(const std::string& path, const std::string& body, const std::string& name) {
    Assets::WebPageAsset page;
    std::string stem = "data/html" + path;
    size_t dot = stem.rfind('.');
    page.name = name.empty() ? stem.substr(0, dot) : name;
    page.filler = Assets::MakeWebPageFiller(page.name);
    page.body.assign(body.begin(), body.end());
    std::vector<uint8_t> bytes = Assets::EncodeWebPageAsset(page);
    WriteRaw(path + "x", std::string(bytes.begin(), bytes.end()));
}

// Creates every parent folder up to the last '/' before writing.
void WebRootFolder::WriteRaw(const std::string& path, const std::string& bytes) {
    std::string full = folder / ("data/html" + path);
    TestSupport::MakeFolders(full.substr(0, full.rfind('/')));
    TestSupport::WriteTextFile(full, bytes);
}

// Any failure before a reply is parsed leaves received false and the other fields empty.
HttpReply Exchange(int port, const std::vector<std::string>& pieces) {
    HttpReply reply;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return reply;
    timeval timeout{30, 0};  // a bound for a broken server only
    // After 30 seconds without data, recv fails and ends the read loop below.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return reply;
    }
    for (const std::string& piece : pieces) {
        // MSG_NOSIGNAL keeps a peer that has already closed from raising SIGPIPE; sending stops at
        // the first error.
        if (send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) < 0) break;
    }
    std::string all;
    char buffer[4096];
    for (;;) {
        // Reads until the peer closes (0), an error, or the timeout.
        ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
        if (got <= 0) break;
        all.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    // Example: "HTTP/1.1 200 OK\nA: b\n\nhi" gives end 20, a head of the first 22 bytes, body
    // "hi", status "200 OK" and headers {A: b}.
    size_t end = all.find("\n\n");
    if (end == std::string::npos) return reply;
    reply.received = true;
    reply.head = all.substr(0, end + 2);
    reply.body = all.substr(end + 2);
    size_t lineEnd = all.find('\n');
    std::string first = all.substr(0, lineEnd);
    if (first.compare(0, 9, "HTTP/1.1 ") == 0) reply.status = first.substr(9);
    size_t at = lineEnd + 1;
    // Each line up to the blank line is split at the first ": "; lines without one are skipped,
    // and a repeated name keeps its last value.
    while (at < end) {
        size_t next = all.find('\n', at);
        std::string line = all.substr(at, next - at);
        size_t colon = line.find(": ");
        if (colon != std::string::npos) reply.headers[line.substr(0, colon)] = line.substr(colon + 2);
        at = next + 1;
    }
    return reply;
}

bool IsWellFormedXml(const std::string& text) {
    // NONET stops fetches over the network, and the two NO flags keep libxml2 from printing
    // diagnostics. The text's size is cast to int for the call.
    xmlDocPtr document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "reply.xml", nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (document == nullptr) return false;
    xmlFreeDoc(document);
    return true;
}

}  // namespace TavTest
