// The client library against a real simhost on loopback: opening and closing, definitions with
// tagged changed-only replies, writes, events, system states and events, several clients, and
// the link ending from either side.
#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <cstring>
#include <set>
#include <thread>

#include "shared/debug/debug.h"
#include "tests/support/simhost_process.h"
#include "tests/support/log_capture.h"

namespace {

using namespace SimLinkTest;

// Definition and request ids used by this file's tests; a data reply carries its request id, which
// IsData matches.
enum Ids : DWORD { kDefinition = 1, kTextDefinition = 2, kWriteDefinition = 3, kRequest = 10, kTextRequest = 11 };

// True only for an object data reply whose request id equals request.
bool IsData(const Message& m, DWORD request) {
    return m.Id() == SIMCONNECT_RECV_ID_SIMOBJECT_DATA && m.As<SIMCONNECT_RECV_SIMOBJECT_DATA>().dwRequestID == request;
}

class SimLinkClient : public ::testing::Test {
protected:
    void SetUp() override {
        // A port of 0 means the simhost did not come up; its error output goes into the failure
        // message.
        ASSERT_NE(host.Port(), 0) << host.ErrorOutput();
        ASSERT_EQ(client.Open(), S_OK);
    }
    // Each test starts its own simhost with the arguments "--rate", "4" and opens one client to
    // it.
    SimhostProcess host{{"--rate", "4"}};
    Client client;
};

TEST(SimLinkOpen, FailsWhenNoSimulatorListens) {
    // Points the link at a loopback port that nothing listens on.
    setenv("SIMCONNECT_ADDR", ("127.0.0.1:" + std::to_string(UnusedPort())).c_str(), 1);
    // The handle starts non-null to show that a failed open writes nullptr into it.
    HANDLE h = reinterpret_cast<HANDLE>(1);
    // A failed open returns a negative HRESULT.
    EXPECT_LT(SimConnect_Open(&h, "SimDataProvider", nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(h, nullptr);
}

TEST(SimLinkOpen, RejectsAMalformedAddress) {
    // No port, an empty port, no host, a port above 65535 and a port with letters: each open must
    // fail.
    for (const char* address : {"localhost", "127.0.0.1:", ":50515", "127.0.0.1:99999", "127.0.0.1:12ab"}) {
        setenv("SIMCONNECT_ADDR", address, 1);
        HANDLE h = nullptr;
        EXPECT_LT(SimConnect_Open(&h, "x", nullptr, 0, nullptr, 0), 0) << address;
    }
}

TEST(SimLinkOpen, NullHandleCallsFailInsteadOfCrashing) {
    // Every call on a null handle returns a negative result.
    EXPECT_LT(SimConnect_CallDispatch(nullptr, nullptr, nullptr), 0);
    EXPECT_LT(SimConnect_Close(nullptr), 0);
    EXPECT_LT(SimConnect_AddToDataDefinition(nullptr, 1, "PLANE ALTITUDE", "Feet"), 0);
    EXPECT_LT(SimConnect_TransmitClientEvent(nullptr, 0, 1, 0, 0, 0), 0);
}

TEST_F(SimLinkClient, OpenMessageNamesTheSimulatorAndItsVersions) {
    // Open sends an OPEN message; WaitFor gives nullptr if it never came.
    const Message* open = client.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_OPEN; });
    ASSERT_NE(open, nullptr);
    // The application name and the major versions of both the simulator and the link must match
    // the simhost's.
    const auto& o = open->As<SIMCONNECT_RECV_OPEN>();
    EXPECT_STREQ(o.szApplicationName, "Varnel simhost");
    EXPECT_EQ(o.dwApplicationVersionMajor, 3u);
    EXPECT_EQ(o.dwSimConnectVersionMajor, 3u);
    // dwSize matches the number of bytes received for the message.
    EXPECT_EQ(o.dwSize, open->bytes.size());
}

TEST_F(SimLinkClient, TaggedChangedRequestSendsOnlyChangedPairs) {
    HANDLE h = client.Handle();
    // Datum ids deliberately not in call order, to show the reply uses them.
    ASSERT_EQ(SimConnect_AddToDataDefinition(h, kDefinition, "PLANE ALTITUDE", "Feet", SIMCONNECT_DATATYPE_FLOAT32, 0, 29), S_OK);
    ASSERT_EQ(SimConnect_AddToDataDefinition(h, kDefinition, "GEAR HANDLE POSITION", "Bool", SIMCONNECT_DATATYPE_FLOAT32, 0, 125), S_OK);
    ASSERT_EQ(SimConnect_AddToDataDefinition(h, kDefinition, "TURB ENG N1:1", "Percent over 100", SIMCONNECT_DATATYPE_FLOAT32, 0, 36), S_OK);
    ASSERT_EQ(SimConnect_AddToDataDefinition(h, kDefinition, "GENERAL ENG THROTTLE LEVER POSITION:1", "Percent over 100", SIMCONNECT_DATATYPE_FLOAT32, 0, 35), S_OK);
    // Changed and tagged: each reply lists datum-id/value pairs only for the values that changed
    // since the previous reply.
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, kRequest, kDefinition, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_SIM_FRAME,
                                                SIMCONNECT_DATA_REQUEST_FLAG_CHANGED | SIMCONNECT_DATA_REQUEST_FLAG_TAGGED), S_OK);
    const Message* first = client.WaitFor([](const Message& m) { return IsData(m, kRequest); });
    ASSERT_NE(first, nullptr);
    const auto& data = first->As<SIMCONNECT_RECV_SIMOBJECT_DATA>();
    // The user aircraft comes back as object id 1, which the write below reuses.
    EXPECT_EQ(data.dwObjectID, 1u);
    auto pairs = TaggedFloats(data);
    // The first reply has all four in the order they were defined, since nothing was sent before
    // it.
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0].first, 29u);
    EXPECT_EQ(pairs[1], std::make_pair(DWORD{125}, 1.0f));  // gear down on the runway
    EXPECT_EQ(pairs[2].first, 36u);
    // The lever starts at idle, 0.
    EXPECT_EQ(pairs[3], std::make_pair(DWORD{35}, 0.0f));

    // Parked at idle nothing changes; a throttle write must come back as the only changed lever.
    DWORD kThrottle = kWriteDefinition;
    // A separate definition holding only the lever, so the write sets just that one value.
    ASSERT_EQ(SimConnect_AddToDataDefinition(h, kThrottle, "GENERAL ENG THROTTLE LEVER POSITION:1", "Percent over 100",
                                             SIMCONNECT_DATATYPE_FLOAT32), S_OK);
    float lever = 0.5f;
    ASSERT_EQ(SimConnect_SetDataOnSimObject(h, kThrottle, data.dwObjectID, 0, 0, sizeof(lever), &lever), S_OK);
    // Waits for the reply that carries datum 35 after the write.
    const Message* moved = client.WaitFor([](const Message& m) {
        if (!IsData(m, kRequest)) return false;
        for (auto& p : TaggedFloats(m.As<SIMCONNECT_RECV_SIMOBJECT_DATA>())) {
            if (p.first == 35) return true;
        }
        return false;
    });
    ASSERT_NE(moved, nullptr);
    // Every later reply lists only pairs that changed: never the gear handle, never the lever again.
    for (size_t i = 1; i < client.Messages().size(); ++i) {
        const Message& m = client.Messages()[i];
        // The first reply is skipped because it lists every datum, the gear handle included.
        if (!IsData(m, kRequest) || &m == first) continue;
        for (auto& p : TaggedFloats(m.As<SIMCONNECT_RECV_SIMOBJECT_DATA>())) {
            EXPECT_NE(p.first, 125u);
            if (p.first == 35) {
                // The lever only ever comes back as the written 0.5.
                EXPECT_EQ(p.second, 0.5f);
            }
        }
    }
    // The engine spools up towards the new lever: N1 keeps arriving as it changes.
    const Message* spooling = client.WaitFor([](const Message& m) {
        if (!IsData(m, kRequest)) return false;
        for (auto& p : TaggedFloats(m.As<SIMCONNECT_RECV_SIMOBJECT_DATA>())) {
            // N1 above 0.4 shows the engine answering the lever, not just the lever being echoed.
            if (p.first == 36 && p.second > 0.4f) return true;
        }
        return false;
    });
    EXPECT_NE(spooling, nullptr);
}

TEST_F(SimLinkClient, TextFieldsArriveAndWritesReplaceThem) {
    HANDLE h = client.Handle();
    // A 128-byte text field, tagged with datum id 204.
    ASSERT_EQ(SimConnect_AddToDataDefinition(h, kTextDefinition, "ATC ID", "Degrees", SIMCONNECT_DATATYPE_STRING128, 0, 204), S_OK);
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, kTextRequest, kTextDefinition, SIMCONNECT_OBJECT_ID_USER,
                                                SIMCONNECT_PERIOD_SIM_FRAME,
                                                SIMCONNECT_DATA_REQUEST_FLAG_CHANGED | SIMCONNECT_DATA_REQUEST_FLAG_TAGGED), S_OK);
    // Reads the text out of a tagged reply: the datum id first, then 128 bytes cut at the first
    // NUL; the message must be the 40-byte head, the 4-byte id and the 128-byte text.
    auto textOf = [](const Message& m) {
        const auto& d = m.As<SIMCONNECT_RECV_SIMOBJECT_DATA>();
        const char* at = reinterpret_cast<const char*>(&d.dwData);
        DWORD id;
        std::memcpy(&id, at, 4);
        EXPECT_EQ(id, 204u);
        EXPECT_EQ(m.bytes.size(), 40u + 4 + 128);
        return std::string(at + 4, strnlen(at + 4, 128));
    };
    const Message* first = client.WaitFor([](const Message& m) { return IsData(m, kTextRequest); });
    ASSERT_NE(first, nullptr);
    // VRN001 is the simhost's starting value for this field.
    EXPECT_EQ(textOf(*first), "VRN001");
    char name[128] = "N12345";
    // The full 128-byte buffer is written; the reply after the change must carry the new text.
    ASSERT_EQ(SimConnect_SetDataOnSimObject(h, kTextDefinition, 1, 0, 0, sizeof(name), name), S_OK);
    const Message* second = client.WaitFor([](const Message& m) { return IsData(m, kTextRequest); });
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(textOf(*second), "N12345");
}

TEST_F(SimLinkClient, BadRequestsComeBackAsExceptionsNamingTheCall) {
    HANDLE h = client.Handle();
    struct Case {
        const char* why;
        std::function<HRESULT()> call;
        DWORD exception;
    };
    float value = 0;
    // Each case is a call the host refuses, paired with the exception it must send back.
    const Case cases[] = {
        {"unknown variable", [&] { return SimConnect_AddToDataDefinition(h, 5, "NO SUCH VARIABLE", "Feet"); },
         SIMCONNECT_EXCEPTION_NAME_UNRECOGNIZED},
        {"unknown data type", [&] { return SimConnect_AddToDataDefinition(h, 5, "PLANE ALTITUDE", "Feet", SIMCONNECT_DATATYPE_MAX); },
         SIMCONNECT_EXCEPTION_INVALID_DATA_TYPE},
        {"request of an undefined definition",
         [&] { return SimConnect_RequestDataOnSimObject(h, 1, 77, 0, SIMCONNECT_PERIOD_SIM_FRAME); },
         SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID},
        {"write of an undefined definition", [&] { return SimConnect_SetDataOnSimObject(h, 78, 1, 0, 0, 4, &value); },
         SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID},
        {"unmapped client event", [&] { return SimConnect_TransmitClientEvent(h, 0, 999, 0, 1900000000, 16); },
         SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID},
        {"unknown system state", [&] { return SimConnect_RequestSystemState(h, 3, "NoSuchState"); },
         SIMCONNECT_EXCEPTION_NAME_UNRECOGNIZED},
        {"unknown system event", [&] { return SimConnect_SubscribeToSystemEvent(h, 3, "NoSuchEvent"); },
         SIMCONNECT_EXCEPTION_NAME_UNRECOGNIZED},
        {"ground grid too large", [&] { return SimConnect_RequestGroundInfo(h, 4, 40, -74, 0, 41, -73, 30000, 1000, 1000, 0); },
         SIMCONNECT_EXCEPTION_OUT_OF_BOUNDS},
    };
    for (const Case& c : cases) {
        // The call itself succeeds on the client side; the refusal only arrives later as a
        // message.
        ASSERT_EQ(c.call(), S_OK) << c.why;
        DWORD sent = client.LastSendId();
        const Message* m = client.WaitFor([](const Message& x) { return x.Id() == SIMCONNECT_RECV_ID_EXCEPTION; });
        ASSERT_NE(m, nullptr) << c.why;
        EXPECT_EQ(m->As<SIMCONNECT_RECV_EXCEPTION>().dwException, c.exception) << c.why;
        // dwSendID ties the exception to the call: it must equal the send id of the last call
        // made.
        EXPECT_EQ(m->As<SIMCONNECT_RECV_EXCEPTION>().dwSendID, sent) << c.why;
    }
    // The link survives every one of them.
    ASSERT_EQ(SimConnect_RequestSystemState(h, 9, "Sim"), S_OK);
    EXPECT_NE(client.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_SYSTEM_STATE; }), nullptr);
}

TEST_F(SimLinkClient, DefinitionsAreBoundedPerDefinitionAndPerClient) {
    HANDLE h = client.Handle();
    // Each add puts PLANE ALTITUDE into the given definition once more.
    auto add = [&](DWORD definition) { return SimConnect_AddToDataDefinition(h, definition, "PLANE ALTITUDE", "Feet"); };
    // True when the next exception reports too many requests for the last call sent.
    auto refused = [&] {
        DWORD sent = client.LastSendId();
        const Message* m = client.WaitFor([](const Message& x) { return x.Id() == SIMCONNECT_RECV_ID_EXCEPTION; });
        return m != nullptr && m->As<SIMCONNECT_RECV_EXCEPTION>().dwException == SIMCONNECT_EXCEPTION_TOO_MANY_REQUESTS &&
               m->As<SIMCONNECT_RECV_EXCEPTION>().dwSendID == sent;
    };
    // 512 entries fit in one definition, far more than the cockpit's link registers; the next
    // is refused.
    for (int i = 0; i < 512; ++i) ASSERT_EQ(add(1), S_OK);
    // Still S_OK locally; the refusal comes back as an exception.
    ASSERT_EQ(add(1), S_OK);
    EXPECT_TRUE(refused()) << "entry 513";
    // 16384 entries over all of a client's definitions.
    for (DWORD d = 2; d <= 32; ++d) {
        // Definitions 2 to 32 add 31 × 512 = 15872 more entries, bringing the client to 16384
        // together with definition 1.
        for (int i = 0; i < 512; ++i) ASSERT_EQ(add(d), S_OK);
    }
    ASSERT_EQ(add(33), S_OK);
    EXPECT_TRUE(refused()) << "entry 16385";
    // Clearing a definition frees its entries.
    ASSERT_EQ(SimConnect_ClearDataDefinition(h, 1), S_OK);
    // Definition 1's 512 entries are freed, so definition 33 now gets its first entry and answers
    // a one-off request.
    ASSERT_EQ(add(33), S_OK);
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, 3, 33, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_ONCE), S_OK);
    // Any data reply here shows that the request on definition 33 was accepted.
    EXPECT_NE(client.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_SIMOBJECT_DATA; }), nullptr);
}

TEST_F(SimLinkClient, SystemStatesAnswer) {
    HANDLE h = client.Handle();
    // Two requests are in flight at once; each answer is picked out by its request id.
    ASSERT_EQ(SimConnect_RequestSystemState(h, 21, "AircraftLoaded"), S_OK);
    ASSERT_EQ(SimConnect_RequestSystemState(h, 22, "Sim"), S_OK);
    const Message* loaded = client.WaitFor([](const Message& m) {
        return m.Id() == SIMCONNECT_RECV_ID_SYSTEM_STATE && m.As<SIMCONNECT_RECV_SYSTEM_STATE>().dwRequestID == 21;
    });
    ASSERT_NE(loaded, nullptr);
    // The loaded-aircraft state is a path naming aircraft.cfg.
    EXPECT_NE(std::string(loaded->As<SIMCONNECT_RECV_SYSTEM_STATE>().szString).find("aircraft.cfg"), std::string::npos);
    const Message* sim = client.WaitFor([](const Message& m) {
        return m.Id() == SIMCONNECT_RECV_ID_SYSTEM_STATE && m.As<SIMCONNECT_RECV_SYSTEM_STATE>().dwRequestID == 22;
    });
    ASSERT_NE(sim, nullptr);
    // Sim reads 1 on a freshly started host.
    EXPECT_EQ(sim->As<SIMCONNECT_RECV_SYSTEM_STATE>().dwInteger, 1u);
}

TEST_F(SimLinkClient, PauseAndAbortReachSubscribers) {
    HANDLE h = client.Handle();
    enum : DWORD { kPauseEvent = 1, kLoadedEvent = 2, kPauseOn = 3, kPauseOff = 4, kAbort = 5, kReload = 6 };
    ASSERT_EQ(SimConnect_SubscribeToSystemEvent(h, kPauseEvent, "Pause"), S_OK);
    ASSERT_EQ(SimConnect_SubscribeToSystemEvent(h, kLoadedEvent, "AircraftLoaded"), S_OK);
    ASSERT_EQ(SimConnect_MapClientEventToSimEvent(h, kPauseOn, "PAUSE_ON"), S_OK);
    ASSERT_EQ(SimConnect_MapClientEventToSimEvent(h, kPauseOff, "PAUSE_OFF"), S_OK);
    ASSERT_EQ(SimConnect_MapClientEventToSimEvent(h, kAbort, "ABORT"), S_OK);
    ASSERT_EQ(SimConnect_MapClientEventToSimEvent(h, kReload, "RELOAD_USER_AIRCRAFT"), S_OK);
    // Builds a matcher for a Pause event with the given data: 1 while paused, 0 while running.
    auto pauseEvent = [](DWORD data) {
        return [data](const Message& m) {
            return m.Id() == SIMCONNECT_RECV_ID_EVENT && m.As<SIMCONNECT_RECV_EVENT>().uEventID == kPauseEvent &&
                   m.As<SIMCONNECT_RECV_EVENT>().dwData == data;
        };
    };
    // The subscription answers at once with the current state.
    const Message* now = client.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_EVENT; });
    ASSERT_NE(now, nullptr);
    // The first event must be Pause, with 0: not paused.
    EXPECT_EQ(now->As<SIMCONNECT_RECV_EVENT>().uEventID, kPauseEvent);
    EXPECT_EQ(now->As<SIMCONNECT_RECV_EVENT>().dwData, 0u);
    ASSERT_EQ(SimConnect_TransmitClientEvent(h, 0, kPauseOn, 1, 1900000000, 16), S_OK);
    EXPECT_NE(client.WaitFor(pauseEvent(1)), nullptr);
    ASSERT_EQ(SimConnect_TransmitClientEvent(h, 0, kPauseOff, 1, 1900000000, 16), S_OK);
    EXPECT_NE(client.WaitFor(pauseEvent(0)), nullptr);

    // After ABORT, the Sim state reads 0.
    ASSERT_EQ(SimConnect_TransmitClientEvent(h, 0, kAbort, 1, 1900000000, 16), S_OK);
    ASSERT_EQ(SimConnect_RequestSystemState(h, 30, "Sim"), S_OK);
    const Message* stopped = client.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_SYSTEM_STATE; });
    ASSERT_NE(stopped, nullptr);
    EXPECT_EQ(stopped->As<SIMCONNECT_RECV_SYSTEM_STATE>().dwInteger, 0u);

    // Reloading the aircraft answers the AircraftLoaded subscription with a file name event and
    // sets Sim back to 1.
    ASSERT_EQ(SimConnect_TransmitClientEvent(h, 0, kReload, 1, 1900000000, 16), S_OK);
    const Message* loaded = client.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_EVENT_FILENAME; });
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->As<SIMCONNECT_RECV_EVENT_FILENAME>().uEventID, kLoadedEvent);
    EXPECT_NE(std::string(loaded->As<SIMCONNECT_RECV_EVENT_FILENAME>().szFileName).find("aircraft.cfg"), std::string::npos);
    ASSERT_EQ(SimConnect_RequestSystemState(h, 31, "Sim"), S_OK);
    const Message* running = client.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_SYSTEM_STATE; });
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->As<SIMCONNECT_RECV_SYSTEM_STATE>().dwInteger, 1u);
}

TEST_F(SimLinkClient, NotificationGroupsHearOtherClientsEvents) {
    enum : DWORD { kGroup = 7, kThrottle = 40 };
    HANDLE h = client.Handle();
    ASSERT_EQ(SimConnect_MapClientEventToSimEvent(h, kThrottle, "AXIS_THROTTLE_SET"), S_OK);
    // The mapped throttle event joins group 7, which is then raised to the highest priority.
    ASSERT_EQ(SimConnect_AddClientEventToNotificationGroup(h, kGroup, kThrottle, 0), S_OK);
    ASSERT_EQ(SimConnect_SetNotificationGroupPriority(h, kGroup, SIMCONNECT_GROUP_PRIORITY_HIGHEST), S_OK);
    // The registration must be in place before the other client speaks.
    ASSERT_EQ(SimConnect_RequestSystemState(h, 1, "Sim"), S_OK);
    // The answer to this request is taken as proof that the group calls before it took effect.
    ASSERT_NE(client.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_SYSTEM_STATE; }), nullptr);

    Client other;
    ASSERT_EQ(other.Open("Joystick"), S_OK);
    // The other client maps the same event by a lower-case name.
    ASSERT_EQ(SimConnect_MapClientEventToSimEvent(other.Handle(), 1, "axis_throttle_set"), S_OK);
    // -16383 goes out as a DWORD and comes back through a signed cast, so the sign survives the
    // trip.
    ASSERT_EQ(SimConnect_TransmitClientEvent(other.Handle(), 0, 1, static_cast<DWORD>(-16383), 1900000000, 16), S_OK);
    const Message* heard = client.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_EVENT; });
    ASSERT_NE(heard, nullptr);
    // The event arrives under this client's group and its own event id, not the other client's id
    // 1.
    EXPECT_EQ(heard->As<SIMCONNECT_RECV_EVENT>().uGroupID, kGroup);
    EXPECT_EQ(heard->As<SIMCONNECT_RECV_EVENT>().uEventID, kThrottle);
    EXPECT_EQ(static_cast<int32_t>(heard->As<SIMCONNECT_RECV_EVENT>().dwData), -16383);
}

TEST_F(SimLinkClient, EachClientHasItsOwnDefinitions) {
    Client other;
    ASSERT_EQ(other.Open("Other"), S_OK);
    // Same definition and request ids, different variables.
    ASSERT_EQ(SimConnect_AddToDataDefinition(client.Handle(), 1, "GEAR HANDLE POSITION", "Bool", SIMCONNECT_DATATYPE_INT32), S_OK);
    ASSERT_EQ(SimConnect_AddToDataDefinition(other.Handle(), 1, "FUEL TANK CENTER CAPACITY", "Gallons", SIMCONNECT_DATATYPE_INT32), S_OK);
    for (Client* c : {&client, &other}) {
        // A one-off request of definition 1, as request 5, on each client.
        ASSERT_EQ(SimConnect_RequestDataOnSimObject(c->Handle(), 5, 1, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_ONCE), S_OK);
    }
    auto valueOf = [](Client& c) {
        const Message* m = c.WaitFor([](const Message& x) { return IsData(x, 5); });
        EXPECT_NE(m, nullptr);
        if (m == nullptr) return -1;
        // One entry, since each definition holds a single variable.
        EXPECT_EQ(m->As<SIMCONNECT_RECV_SIMOBJECT_DATA>().dwDefineCount, 1u);
        // INT32 values: the first 4 bytes of data are read as a signed integer.
        int32_t v;
        std::memcpy(&v, &m->As<SIMCONNECT_RECV_SIMOBJECT_DATA>().dwData, 4);
        return static_cast<int>(v);
    };
    // The gear handle down on the ground gives 1; the other client's capacity comes back as 4178.
    EXPECT_EQ(valueOf(client), 1);
    EXPECT_EQ(valueOf(other), 4178);
}

TEST_F(SimLinkClient, CallsFromAnotherThreadWhileDispatching) {
    // The simulator link sends from its receiver thread and writes from the callers' threads.
    HANDLE h = client.Handle();
    ASSERT_EQ(SimConnect_MapClientEventToSimEvent(h, 1, "HEADING_BUG_SET"), S_OK);
    ASSERT_EQ(SimConnect_AddToDataDefinition(h, 1, "AUTOPILOT HEADING LOCK DIR", "Degrees", SIMCONNECT_DATATYPE_INT32), S_OK);
    ASSERT_EQ(SimConnect_AddToDataDefinition(h, 2, "AUTOPILOT ALTITUDE LOCK VAR", "Feet", SIMCONNECT_DATATYPE_FLOAT64), S_OK);
    // The writer thread sends 300 heading events, each followed by an altitude write, while the
    // main thread waits and dispatches.
    std::thread writer([h] {
        for (DWORD heading = 1; heading <= 300; ++heading) {
            EXPECT_EQ(SimConnect_TransmitClientEvent(h, 0, 1, heading, 1900000000, 16), S_OK);
            double altitude = 1000.0 + heading;
            EXPECT_EQ(SimConnect_SetDataOnSimObject(h, 2, 1, 0, 0, sizeof(altitude), &altitude), S_OK);
        }
        // These requests are made after the last write, so their answers show the final values.
        EXPECT_EQ(SimConnect_RequestDataOnSimObject(h, 3, 1, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_ONCE), S_OK);
        EXPECT_EQ(SimConnect_RequestDataOnSimObject(h, 4, 2, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_ONCE), S_OK);
    });
    const Message* heading = client.WaitFor([](const Message& m) { return IsData(m, 3); });
    const Message* altitude = client.WaitFor([](const Message& m) { return IsData(m, 4); });
    // The thread is joined only after both answers were taken, so dispatch and the writer overlap.
    writer.join();
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(altitude, nullptr);
    // The heading bug holds the last of the 300 events sent in order.
    EXPECT_EQ(heading->As<SIMCONNECT_RECV_SIMOBJECT_DATA>().dwData, 300u) << "every event arrived, in order";
    double value;
    std::memcpy(&value, &altitude->As<SIMCONNECT_RECV_SIMOBJECT_DATA>().dwData, sizeof(value));
    // 1000 + 300: the last altitude write.
    EXPECT_EQ(value, 1300.0);
}

TEST_F(SimLinkClient, ReconnectsAfterClosing) {
    // The same Client object closes and opens again, getting a fresh open message.
    client.Close();
    ASSERT_EQ(client.Open(), S_OK);
    // The new link starts with its own open message.
    EXPECT_NE(client.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_OPEN; }), nullptr);
    ASSERT_EQ(SimConnect_RequestSystemState(client.Handle(), 1, "Sim"), S_OK);
    EXPECT_NE(client.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_SYSTEM_STATE; }), nullptr);
}

TEST_F(SimLinkClient, OrderlyShutdownSendsQuitThenTheLinkEnds) {
    // SIGTERM lets the host shut down in order: a quit message first, then the link drops.
    host.Stop(SIGTERM);
    EXPECT_NE(client.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_QUIT; }), nullptr);
    EXPECT_TRUE(client.WaitForLinkLoss());
    // Calls made after the link is gone fail with a negative result.
    EXPECT_LT(SimConnect_RequestSystemState(client.Handle(), 1, "Sim"), 0);
}

TEST_F(SimLinkClient, KilledSimulatorTurnsDispatchNegative) {
    // The log is captured around the kill so the error line can be checked.
    TestSupport::LogCapture log;
    ResetLogFolding();
    // SIGKILL gives no quit message; the client only sees the connection close.
    host.Stop(SIGKILL);
    EXPECT_TRUE(client.WaitForLinkLoss());
    // Dispatch on the lost link returns a negative result.
    EXPECT_LT(client.Dispatch(), 0);
    EXPECT_TRUE(HasLogLine(log, "error: Simulator link closed: the simulator closed the connection"));
}

}  // namespace
