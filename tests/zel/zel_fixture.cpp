// The ZEL test fixture and the observing client.
#include "tests/zel/zel_fixture.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "plugins/zel/flight_variables.h"

namespace ZelTest {

namespace {

// Bounds both polling loops, so a predicate that never holds costs a full minute before failing.
constexpr auto kWaitLimit = std::chrono::seconds(60);
// These IDs are chosen by this client. Numbers and texts use separate data definitions because
// their element types differ.
constexpr DWORD kNumericDefinition = 1;
constexpr DWORD kTextDefinition = 2;
constexpr DWORD kPauseEvent = 1;
constexpr DWORD kPauseSubscription = 2;

}  // namespace

// Plugins are unloaded while the system still exists, and only then is the system destroyed.
void ZelHost::TearDown() {
    if (system) system->GetPlugins().Unload();
    system.reset();
}

// Copies the built plugin as ZEL.so into a Plugins folder under the test folder, then creates a
// fresh System that loads from there.
void ZelHost::Load() {
    std::string plugins = folder / "Plugins";
    TestSupport::MakeFolders(plugins);
    TestSupport::CopyFile(ZEL_PLUGIN, plugins + "/ZEL.so");
    system = std::make_unique<System>();
    system->LoadPlugins(plugins);
}

// Each try advances the host by a zero-length step before checking. The 5 ms sleep leaves time for
// the other process to answer between tries.
bool ZelHost::StepUntil(const std::function<bool()>& predicate) {
    auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        Step(0.0f);
        if (predicate()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Unlike StepUntil this never steps the host, so only work that goes on without stepping can
// produce the message.
bool ZelHost::WaitForLog(const std::string& message) {
    auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Logged(message)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Points SIMCONNECT_ADDR at a free local port, so connection attempts find nobody listening.
void ZelHost::NoSimulator() {
    std::string address = "127.0.0.1:" + std::to_string(SimLinkTest::UnusedPort());
    setenv("SIMCONNECT_ADDR", address.c_str(), 1);
}

bool Observer::Open() {
    return client.Open("ZelObserver") >= 0;
}

// Subscribes to the Pause system event before sending PAUSE_ON, so the confirmation cannot be
// missed. It succeeds only when that event reports a data value of 1.
bool Observer::Pause() {
    HANDLE h = client.Handle();
    SimConnect_SubscribeToSystemEvent(h, kPauseSubscription, "Pause");
    SimConnect_MapClientEventToSimEvent(h, kPauseEvent, "PAUSE_ON");
    SimConnect_TransmitClientEvent(h, SIMCONNECT_OBJECT_ID_USER, kPauseEvent, 0, 1900000000,
                                   SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY);
    return client.WaitFor([](const SimLinkTest::Message& m) {
        return m.Id() == SIMCONNECT_RECV_ID_EVENT && m.As<SIMCONNECT_RECV_EVENT>().uEventID == kPauseSubscription &&
               m.As<SIMCONNECT_RECV_EVENT>().dwData == 1;
    }) != nullptr;
}

// Each event name is mapped once, with IDs from 100 upward in order of first use. Later calls
// reuse the stored ID.
void Observer::Transmit(const std::string& event, int32_t data) {
    HANDLE h = client.Handle();
    auto it = mapped.find(event);
    if (it == mapped.end()) {
        DWORD id = 100 + static_cast<DWORD>(mapped.size());
        SimConnect_MapClientEventToSimEvent(h, id, event.c_str());
        it = mapped.emplace(event, id).first;
    }
    SimConnect_TransmitClientEvent(h, SIMCONNECT_OBJECT_ID_USER, it->second, static_cast<DWORD>(data), 1900000000,
                                   SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY);
}

// Definitions are added on the first read only, each row tagged with its table index as datum ID
// so the tagged replies map straight back to rows. Every call takes two fresh request IDs, so
// replies to an earlier read can never match.
bool Observer::Read(SimSnapshot& out) {
    HANDLE h = client.Handle();
    if (!defined) {
        for (int row = 0; row < Zel::kFlightVariableCount; ++row) {
            const Zel::FlightVariableRow& v = Zel::kFlightVariables[row];
            SimConnect_AddToDataDefinition(h, v.text ? kTextDefinition : kNumericDefinition, v.name, v.unit,
                                           v.text ? SIMCONNECT_DATATYPE_STRING128 : SIMCONNECT_DATATYPE_FLOAT32, 0,
                                           static_cast<DWORD>(row));
        }
        defined = true;
    }
    DWORD numbers = nextRequest++;
    DWORD texts = nextRequest++;
    SimConnect_RequestDataOnSimObject(h, numbers, kNumericDefinition, SIMCONNECT_OBJECT_ID_USER,
                                      SIMCONNECT_PERIOD_ONCE, SIMCONNECT_DATA_REQUEST_FLAG_TAGGED);
    SimConnect_RequestDataOnSimObject(h, texts, kTextDefinition, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_ONCE,
                                      SIMCONNECT_DATA_REQUEST_FLAG_TAGGED);
    auto reply = [&](DWORD request) {
        return client.WaitFor([request](const SimLinkTest::Message& m) {
            return m.Id() == SIMCONNECT_RECV_ID_SIMOBJECT_DATA &&
                   m.As<SIMCONNECT_RECV_SIMOBJECT_DATA>().dwRequestID == request;
        });
    };
    const SimLinkTest::Message* n = reply(numbers);
    if (n == nullptr) return false;
    // Cleared before filling so no value from a previous read lingers.
    out.numbers.clear();
    for (auto& [id, value] : SimLinkTest::TaggedFloats(n->As<SIMCONNECT_RECV_SIMOBJECT_DATA>())) {
        out.numbers[static_cast<int>(id)] = value;
    }
    const SimLinkTest::Message* t = reply(texts);
    if (t == nullptr) return false;
    const auto& data = t->As<SIMCONNECT_RECV_SIMOBJECT_DATA>();
    const uint8_t* at = reinterpret_cast<const uint8_t*>(&data.dwData);
    out.texts.clear();
    // Each tagged text entry is a 4-byte datum ID followed by a 128-byte string, 132 bytes in all.
    // strnlen stops at 128 because the string may fill its buffer without a terminator.
    for (DWORD i = 0; i < data.dwDefineCount; ++i, at += 132) {
        DWORD id;
        std::memcpy(&id, at, 4);
        const char* text = reinterpret_cast<const char*>(at + 4);
        out.texts[static_cast<int>(id)] = std::string(text, strnlen(text, 128));
    }
    return true;
}

}  // namespace ZelTest
