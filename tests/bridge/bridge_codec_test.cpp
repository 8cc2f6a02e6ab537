// The bridge's encodings and settings: what a display rebuilds is what the source had, damaged
// or foreign input is refused whole, and Config.txt selects role, domain, peers and blocks.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host/config/config_data.h"
#include "plugins/bridge/block_codec.h"
#include "plugins/bridge/bridge_settings.h"
#include "plugins/bridge/dds_link.h"
#include "plugins/bridge/write_ack.h"
#include "varnel/airport.h"
#include "varnel/data_ids.h"
#include "varnel/data_routes.h"
#include "varnel/waypoint.h"

namespace Bridge {
namespace {

// The sample sets scattered, distinct values in texts, per-character attributes, page numbers and
// lights, so a field that is dropped or decoded into the wrong place shows as a mismatch.
DataPEX SampleScreen() {
    DataPEX screen;
    screen.titleLine.text = "      RTE 1";
    screen.lines[0].label = " ORIGIN";
    screen.lines[0].text = "KJFK";
    screen.lines[6].text = "VRN101";
    screen.lines[6].smallFont[3] = 1;
    screen.lines[6].textColour[2] = 4;
    screen.lines[29].backColour[49] = 7;
    screen.scratchpad = "NOT IN DATA BASE";
    screen.pageNumber = 2;
    screen.pageCount = 3;
    screen.execLight = 1;
    screen.messageLight = 1;
    return screen;
}

TEST(BridgeCodec, ScreenComesBackWithTextsAndAttributes) {
    Bytes bytes;
    // The 1 passed with the screen travels with it and must come back as result.
    EncodeScreen(SampleScreen(), 1, bytes);
    DataPEX decoded;
    uint32_t result = 0;
    ASSERT_TRUE(DecodeScreen(bytes.data(), bytes.size(), &decoded, &result));
    const DataPEX expected = SampleScreen();
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(decoded.titleLine.text, expected.titleLine.text);
    EXPECT_EQ(decoded.lines[0].label, " ORIGIN");
    EXPECT_EQ(decoded.lines[0].text, "KJFK");
    EXPECT_EQ(decoded.lines[6].smallFont[3], 1);
    EXPECT_EQ(decoded.lines[6].textColour[2], 4);
    EXPECT_EQ(decoded.lines[29].backColour[49], 7);
    EXPECT_EQ(decoded.scratchpad, expected.scratchpad);
    EXPECT_EQ(decoded.pageNumber, 2);
    EXPECT_EQ(decoded.pageCount, 3);
    EXPECT_EQ(decoded.execLight, 1);
    EXPECT_EQ(decoded.messageLight, 1);
}

TEST(BridgeCodec, DamagedContentIsRefusedWhole) {
    Bytes screen;
    EncodeScreen(SampleScreen(), 1, screen);
    // Lengths 0, 97, 194 and so on, each shorter than the full encoding, must all be refused.
    for (size_t size = 0; size < screen.size(); size += 97) {
        DataPEX decoded;
        decoded.scratchpad = "untouched";
        uint32_t result = 0;
        EXPECT_FALSE(DecodeScreen(screen.data(), size, &decoded, &result)) << size;
        // A refused decode leaves its output as it was: the scratchpad set before the call
        // survives.
        EXPECT_EQ(decoded.scratchpad, "untouched");
    }
    Bytes longer = screen;
    longer.push_back(0);
    DataPEX decoded;
    uint32_t result = 0;
    // One extra byte after a complete screen is refused too, so the length must match exactly.
    EXPECT_FALSE(DecodeScreen(longer.data(), longer.size(), &decoded, &result)) << "trailing bytes";

    // A text length beyond what was received.
    Bytes lying = screen;
    // labelLength is 4 + 50 + 400, offset 454; writing 0xff into the two bytes there makes that
    // text length claim far more bytes than the buffer holds.
    const size_t labelLength = 4 + 50 + 50 * 4 * 2;
    lying[labelLength] = 0xff;
    lying[labelLength + 1] = 0xff;
    EXPECT_FALSE(DecodeScreen(lying.data(), lying.size(), &decoded, &result));
}

TEST(BridgeCodec, RoutesTravelByContent) {
    Airport kennedy;
    kennedy.ident = "KJFK";
    kennedy.latitude = 40.64;
    kennedy.longitude = -73.78;
    Waypoint fix;
    fix.ident = "CANDR";
    fix.latitude = 40.2;
    fix.longitude = -72.9;
    Runway runway;
    runway.ident = "31L";
    runway.latitude = 40.66;
    Procedure sid;
    sid.name = "SKORR6";
    sid.runway = "31L";
    sid.transitions.resize(1);
    sid.transitions[0].name = "YNKEE";
    RouteImage modified;
    // The route holds pointers to objects owned by the test; the encoding has to carry their
    // contents, which the decoded side holds as values with a present flag.
    modified.departure.airport = &kennedy;
    modified.departure.departureRunway = &runway;
    modified.departure.sid = &sid;
    modified.departure.sidTransition = &sid.transitions[0];
    modified.flightNumber = "VRN101";
    modified.status = kRouteActivated;
    modified.activeLegIndex = 1;
    RouteLeg first;
    first.fix = &kennedy;
    RouteLeg second;
    second.fix = &fix;
    second.altitudeConstraint = 5000.0f;
    second.altitudeConstraintSource = 1;
    second.distance = 42.5f;
    second.course = 123.0f;
    second.altitudeRestriction = kRestrictionBetween;
    second.altitudeLower = 4000.0f;
    second.altitudeUpper = 6000.0f;
    RouteLeg discontinuity;
    // A leg left at its defaults has no fix and stands for a discontinuity.
    modified.legs = {first, second, discontinuity};
    // The active route is left empty and must decode to no legs.
    RouteImage active;

    Bytes bytes;
    // The 1 is the result value carried along with the routes.
    EncodeRoutes(modified, active, 1, bytes);
    RemoteRoutes decoded;
    ASSERT_TRUE(DecodeRoutes(bytes.data(), bytes.size(), &decoded));
    EXPECT_EQ(decoded.result, 1u);
    EXPECT_TRUE(decoded.modified.departure.airport.present);
    EXPECT_EQ(decoded.modified.departure.airport.ident, "KJFK");
    EXPECT_EQ(decoded.modified.departure.departureRunway.ident, "31L");
    // The source runway sets no type; the decoded one must read kNavRunway, just as leg 0's
    // airport fix must decode as kNavAirport.
    EXPECT_EQ(decoded.modified.departure.departureRunway.type, static_cast<uint32_t>(kNavRunway));
    // Slots left null, such as the arrival runway and the STAR, decode as not present.
    EXPECT_FALSE(decoded.modified.departure.arrivalRunway.present);
    EXPECT_EQ(decoded.modified.departure.sid.name, "SKORR6");
    EXPECT_EQ(decoded.modified.departure.sid.runway, "31L");
    EXPECT_EQ(decoded.modified.departure.sidTransition.name, "YNKEE");
    EXPECT_FALSE(decoded.modified.departure.star.present);
    EXPECT_FALSE(decoded.modified.arrival.airport.present);
    EXPECT_EQ(decoded.modified.flightNumber, "VRN101");
    EXPECT_EQ(decoded.modified.status, static_cast<uint32_t>(kRouteActivated));
    EXPECT_EQ(decoded.modified.activeLegIndex, 1u);
    ASSERT_EQ(decoded.modified.legs.size(), 3u);
    EXPECT_EQ(decoded.modified.legs[0].fix.type, static_cast<uint32_t>(kNavAirport));
    EXPECT_EQ(decoded.modified.legs[1].fix.ident, "CANDR");
    EXPECT_DOUBLE_EQ(decoded.modified.legs[1].fix.latitude, 40.2);
    EXPECT_EQ(decoded.modified.legs[1].altitudeConstraint, 5000.0f);
    EXPECT_EQ(decoded.modified.legs[1].altitudeConstraintSource, 1);
    EXPECT_EQ(decoded.modified.legs[1].distance, 42.5f);
    EXPECT_EQ(decoded.modified.legs[1].course, 123.0f);
    EXPECT_EQ(decoded.modified.legs[1].altitudeRestriction, kRestrictionBetween);
    EXPECT_EQ(decoded.modified.legs[1].altitudeLower, 4000.0f);
    EXPECT_EQ(decoded.modified.legs[1].altitudeUpper, 6000.0f);
    EXPECT_FALSE(decoded.modified.legs[2].fix.present) << "a discontinuity stays one";
    EXPECT_TRUE(decoded.active.legs.empty());

    // Every strict prefix of the encoding, from 0 bytes up to one byte short, must be refused.
    for (size_t size = 0; size < bytes.size(); ++size) EXPECT_FALSE(DecodeRoutes(bytes.data(), size, &decoded)) << size;
}

TEST(BridgeCodec, AcknowledgementRoundTripAndLimits) {
    WriteAck ack;
    // All eight bytes of the incarnation are distinct and nonzero, so a lost or swapped byte would
    // show.
    ack.incarnation = 0x1234567890abcdefull;
    ack.applied[7] = 42;
    ack.applied[9] = 1;
    std::vector<uint8_t> bytes = EncodeAck(ack);
    WriteAck decoded;
    ASSERT_TRUE(DecodeAck(bytes.data(), bytes.size(), &decoded));
    EXPECT_EQ(decoded.incarnation, ack.incarnation);
    // applied is compared as a whole, so every entry other than 7 and 9 must also come back equal.
    EXPECT_EQ(decoded.applied, ack.applied);
    // An encoding one byte short is refused.
    EXPECT_FALSE(DecodeAck(bytes.data(), bytes.size() - 1, &decoded));
    bytes[8] = 0xff;  // a count far beyond the bytes
    bytes[9] = 0xff;
    EXPECT_FALSE(DecodeAck(bytes.data(), bytes.size(), &decoded));
}

TEST(BridgeCodec, WhatCrossesAndHow) {
    struct Case {
        int32_t id;
        BlockKind kind;
    };
    const Case cases[] = {
        {kDataPosition, BlockKind::kPlain},
        {kDataRoutes, BlockKind::kRoutes},
        {kDataPEXScreenCaptain, BlockKind::kScreen},
        {kDataPEXScreenFirstOfficer, BlockKind::kScreen},
        {kDataNavDatabase, BlockKind::kDatabase},
        {kDataFlightManagement, BlockKind::kContent},
        {kDataFlightIdent, BlockKind::kContent},
        {kDataFma, BlockKind::kContent},
        {kDataAirData, BlockKind::kContent},
        {kDataPayload, BlockKind::kContent},
        {kDataNavReceiver, BlockKind::kContent},
        {kDataFailures, BlockKind::kContent},
        {kDataRadioNav, BlockKind::kPlain},
        {kDataTransponder, BlockKind::kPlain},
        {kDataIrsPosition, BlockKind::kPlain},
        {kDataPEXUnitCaptain, BlockKind::kNone},
        {kDataTerrainQuery, BlockKind::kNone},
        {kDataPEXKeyCaptain, BlockKind::kNone},
        {-1, BlockKind::kNone},
        {kDataIdCount, BlockKind::kNone},
    };
    // The kind is cast to int so that a mismatch prints as a number; -1 and kDataIdCount must give
    // kNone, like the ids that do not cross.
    for (const Case& c : cases) EXPECT_EQ(static_cast<int>(FormatOf(c.id).kind), static_cast<int>(c.kind)) << c.id;
    // Each of these write ids must have a nonzero write size, while kDataSetPosition must have
    // none.
    for (int32_t id : {kDataPEXKeyCaptain, kDataPEXKeyFirstOfficer, kDataMcpCommand, kDataYADCommandCaptain,
                       kDataYADCommandFirstOfficer, kDataBaroSet, kDataDisplaySelect})
        EXPECT_GT(WriteSizeOf(id), 0u) << id;
    EXPECT_EQ(WriteSizeOf(kDataSetPosition), 0u) << "instructor writes stay on their machine";
}

std::shared_ptr<Config::Class> Settings(const std::string& bridgeBody) {
    // The registry is cleared first so FindRegisteredClass returns the class parsed from this
    // text, not one registered by an earlier call.
    Config::ClearRegistry();
    // The body is placed inside class Bridge within class Settings, and it is the Settings class
    // that ReadSettings receives.
    const std::string text = "class Settings\n{\n  class Bridge\n  {\n" + bridgeBody + "  }\n}\n";
    Config::Data data("Config.txt");
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value; a failed parse is reported and the lookup still runs.
    EXPECT_EQ(data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()), Config::kLoadOk);
    return Config::FindRegisteredClass("Settings");
}

TEST(BridgeSettingsRead, RoleDomainPeersAndBlocks) {
    // Peers are split at commas with the spaces dropped; from the blocks string, 2, 4 and 10 are
    // kept, the word is skipped, and 22 and 99 are dropped.
    BridgeSettings settings =
        ReadSettings(Settings("    role = \"display\";\n    domain = 12;\n    peers = \"10.0.0.2, 10.0.0.3\";\n"
                              "    timeout = 0.5;\n    blocks = \"2, 4 banana 10 22 99\";\n"));
    EXPECT_EQ(settings.role, Role::kDisplay);
    EXPECT_EQ(settings.domain, 12);
    EXPECT_EQ(settings.peers, (std::vector<std::string>{"10.0.0.2", "10.0.0.3"}));
    EXPECT_DOUBLE_EQ(settings.timeoutSeconds, 0.5);
    EXPECT_EQ(settings.blocks, (std::vector<int32_t>{2, 4, 10})) << "only blocks that can cross";

    struct Case {
        const char* body;
        Role role;
    };
    const Case roles[] = {
        {"    role = \"source\";\n", Role::kSource},
        {"    role = \"off\";\n", Role::kOff},
        {"    role = \"server\";\n", Role::kOff},
        {"    domain = 3;\n", Role::kOff},
    };
    // An unknown role such as "server", or no role at all, reads as kOff, and so does a null
    // class.
    for (const Case& c : roles) EXPECT_EQ(ReadSettings(Settings(c.body)).role, c.role) << c.body;
    EXPECT_EQ(ReadSettings(nullptr).role, Role::kOff);

    BridgeSettings defaults = ReadSettings(Settings("    role = \"source\";\n    domain = 999;\n"));
    // A domain of 999 is not kept; the setting falls back to 0.
    EXPECT_EQ(defaults.domain, 0);
    // With no blocks given, DefaultBlocks() applies; with no peers given, the list stays empty.
    EXPECT_EQ(defaults.blocks, DefaultBlocks());
    EXPECT_TRUE(defaults.peers.empty());
    // The registry is cleared again so later tests cannot find the Settings class made here.
    Config::ClearRegistry();
}

TEST(BridgeSettingsRead, UnicastPeersTurnMulticastOff) {
    BridgeSettings settings;
    settings.peers = {"127.0.0.1"};
    settings.interfaceAddress = "127.0.0.1";
    settings.timeoutSeconds = 1.5;
    const std::string xml = DomainConfiguration(settings);
    // Listing peers turns multicast off, and each peer is named in its own element.
    EXPECT_NE(xml.find("<AllowMulticast>false</AllowMulticast>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Peer address=\"127.0.0.1\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<NetworkInterface address=\"127.0.0.1\"/>"), std::string::npos) << xml;
    // The timeout of 1.5 seconds is written as a lease of 1500 ms.
    EXPECT_NE(xml.find("<LeaseDuration>1500 ms</LeaseDuration>"), std::string::npos) << xml;

    settings.peers = {"10.0.0.1\"/><Peer address=\"evil"};
    // A peer holding quotes and markup must not reach the XML as written: the text after its quote
    // must not appear in the output.
    EXPECT_EQ(DomainConfiguration(settings).find("\"evil"), std::string::npos) << "no markup from Config.txt";
    // Default settings, with no peers, write no AllowMulticast element at all.
    EXPECT_EQ(DomainConfiguration(BridgeSettings()).find("AllowMulticast"), std::string::npos);
}

}  // namespace
}  // namespace Bridge
