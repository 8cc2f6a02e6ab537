// Stand-ins for the instructor station's tests: a data bus that records every write and serves
// the blocks a test sets, a small navigation database, stored pages in a working folder, a
// loopback HTTP client and an XML well-formedness check.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "varnel/airport.h"
#include "tests/support/null_system.h"
#include "varnel/i_system.h"
#include "varnel/navigation_database.h"

namespace TavTest {

/// Every SetData copied as its record type, in order.
struct SentRecord {
    int32_t id;
    std::shared_ptr<void> record;
};

class FakeBus : public TestSupport::NullSystem {
public:
    bool GetData(int32_t id, void** out) override;
    bool SetData(int32_t id, void* payload) override;

    /// Block 1 answers with the database pointer itself, other blocks with the record pointer.
    void Provide(int32_t id, void* block);
    void Withdraw(int32_t id);

    std::vector<SentRecord> Sent();
    /// The records sent with one ID, in order.
    template <typename T>
    std::vector<T> SentAs(int32_t id) {
        std::vector<T> out;
        for (const SentRecord& r : Sent())
            if (r.id == id) out.push_back(*static_cast<const T*>(r.record.get()));
        return out;
    }
    void ClearSent();

private:
    std::mutex lock;
    std::map<int32_t, void*> blocks;
    std::vector<SentRecord> sent;
};

/// A database holding what a test adds; lookups as the real one does them.
class FakeDatabase : public NavigationDatabase {
public:
    ~FakeDatabase();
    Airport* FindAirport(const char* ident) override;
    Runway* FindRunway(Airport* airport, const char* designator) override;
    Parking* FindParking(Airport* airport, const char* ident) override;
    std::vector<NavObject*>& GetObjects() override { return objects; }
    std::vector<Airway*>& GetAirways() override { return airways; }
    void Lock() override { mutex.lock(); }
    void Unlock() override { mutex.unlock(); }
    void AddObject(NavObject* object) override { objects.push_back(object); }

    Airport* AddAirport(const std::string& ident, const std::string& name, double latitude, double longitude);
    Runway* AddRunway(Airport* airport, const std::string& ident, double latitude, double longitude, float heading);
    Parking* AddParking(Airport* airport, const std::string& ident, const std::string& name, double latitude,
                        double longitude, float heading);

private:
    std::vector<NavObject*> objects;
    std::vector<Airway*> airways;
    std::mutex mutex;
};

/// Changes the working directory to a fresh folder holding data/html for the object's life.
class WebRootFolder {
public:
    WebRootFolder();
    ~WebRootFolder();
    /// Stores body as data/html<path>x, named as the server expects unless name is given.
    void Store(const std::string& path, const std::string& body, const std::string& name = "");
    /// Raw bytes at data/html<path>.
    void WriteRaw(const std::string& path, const std::string& bytes);
    std::string Path() const { return folder.Path(); }

private:
    TestSupport::TempFolder folder;
    std::string previous;
};

struct HttpReply {
    bool received = false;
    std::string status;  ///< the first line without "HTTP/1.1 "
    std::map<std::string, std::string> headers;
    std::string head;  ///< the header bytes as received, the empty line included
    std::string body;
};

/// Sends the bytes to 127.0.0.1:port (in pieces when given several), half-closes, reads to the end.
HttpReply Exchange(int port, const std::vector<std::string>& pieces);
inline HttpReply Get(int port, const std::string& target) {
    return Exchange(port, {"GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n"});
}

/// Whether the text parses as one XML document without errors.
bool IsWellFormedXml(const std::string& text);

}  // namespace TavTest
