// The dispatcher, the start-up handshake and the simulator-state, payload and failure commands.
#include <cmath>

#include "tests/tav/command_fixture.h"
#include "varnel/data_failures.h"
#include "varnel/data_fuel.h"
#include "varnel/data_payload.h"
#include "varnel/data_sim_commands.h"

namespace {

using TavTest::CommandTest;

// With the navigation database withdrawn, activate still answers. Any other command gets an empty
// reply and a log line, and nothing reaches the bus.
TEST_F(CommandTest, OnlyActivateAnswersBeforeTheDatabase) {
    bus.Withdraw(kDataNavDatabase);
    EXPECT_EQ(Ask("command=activate"), "<response><value>Database Initialization...</value></response>");
    EXPECT_EQ(Ask("command=setSimState&value=pause"), "");
    EXPECT_TRUE(log.Contains("System is not yet ready to perform command - setSimState"));
    EXPECT_TRUE(bus.Sent().empty());
}

// The TAV clock is replaced by the fixture's now, which each poll advances by half a second. Four
// steps taken at most once per second end after about four seconds, so 7 to 9 polls are expected.
// The ASSERT stops the loop if readiness never comes.
TEST_F(CommandTest, ActivateStepsReadinessAtMostOncePerSecond) {
    tav.clock = [this] { return now; };
    std::string initialising = "<response><value>Initialization...</value></response>";
    int polls = 0;
    // Polled every half second: four steps need at least four seconds of polling.
    while (Ask("command=activate") == initialising) {
        now += 0.5;
        ++polls;
        ASSERT_LT(polls, 100);
    }
    EXPECT_GE(polls, 7);
    EXPECT_LE(polls, 9);
    EXPECT_EQ(Ask("command=activate"), "<response><value>System ready.</value></response>");
}

// An empty request and an unknown command both log and answer empty. A request whose only field
// has no "=", such as "value", answers "<undecodable>".
TEST_F(CommandTest, EmptyAndUnknownCommandsGiveEmptyReplies) {
    EXPECT_EQ(Ask(""), "");
    EXPECT_TRUE(log.Contains("Incomplete command recieved."));
    EXPECT_EQ(Ask("command=fly&value=1"), "");
    EXPECT_TRUE(log.Contains("Unknown command recieved (fly)."));
    EXPECT_EQ(Ask("command=SETSIMSTATE&value=pause"), "");  // names are case-sensitive
    EXPECT_EQ(Ask("value"), "<undecodable>");
    EXPECT_TRUE(bus.Sent().empty());
}

// rate_N sends command 9 with N as its argument. A suffix that is not a number, as in rate_x,
// still sends command 9, with argument 0. The bus is cleared before each case so exactly one
// message is checked.
TEST_F(CommandTest, SimStatesBecomeSimulationCommands) {
    struct Case {
        const char* value;
        int32_t command;
        int32_t argument;
    } cases[] = {
        {"rate_4", 9, 4},      {"pause_now", 1, 0},     {"pause", 1, 0},         {"resume", 2, 0},
        {"restart", 3, 0},     {"shutdown", 4, 0},      {"resetAircraft", 5, 0}, {"resetKOV", 6, 0},
        {"reloadAircraft", 7, 0}, {"reloadEnv", 8, 0},  {"rate_x", 9, 0},
    };
    for (const Case& c : cases) {
        bus.ClearSent();
        EXPECT_EQ(Ask(std::string("command=setSimState&value=") + c.value), "");
        auto sent = bus.SentAs<DataSimulationCommand>(kDataSimulationCommand);
        ASSERT_EQ(sent.size(), 1u) << c.value;
        EXPECT_EQ(sent[0].command, c.command) << c.value;
        EXPECT_EQ(sent[0].argument, c.argument) << c.value;
    }
}

// Unlike rate_x, a bare "rate" sends nothing. So do a state name in the wrong case and a pause
// with two suffixes. An unknown name and an unparsable value log different messages.
TEST_F(CommandTest, BadSimStatesSendNothing) {
    for (const char* value : {"fly", "pause_a_b", "rate", "Pause"}) {
        EXPECT_EQ(Ask(std::string("command=setSimState&value=") + value), "");
    }
    EXPECT_TRUE(bus.Sent().empty());
    EXPECT_TRUE(log.Contains("Unknown commanded sim state. fly"));
    EXPECT_TRUE(log.Contains("Unable to parse setSimState request"));
}

TEST_F(CommandTest, PushbackSlewAndEngines) {
    // The first request puts value before command and percent-encodes a space. "a b" is no
    // pushback direction, and it is sent as a stop.
    Ask("value=a%20b&command=setPushback");
    Ask("command=setPushback&value=L");
    Ask("command=setPushback&value=C");
    Ask("command=setSlew&value=RR");
    Ask("command=setSlew&value=U");
    Ask("command=setSlew&value=off");
    Ask("command=enginesAutoStart");
    Ask("command=enginesAutoShutdown");
    auto pushback = bus.SentAs<DataSetPushback>(kDataSetPushback);
    ASSERT_EQ(pushback.size(), 3u);
    // enginesAutoShutdown carries no value, so the value left after the last request is empty.
    EXPECT_EQ(tav.Value(), "");
    EXPECT_EQ(pushback[0].mode, kPushbackStop);
    EXPECT_EQ(pushback[1].mode, kPushbackTailLeft);
    EXPECT_EQ(pushback[2].mode, kPushbackStraight);
    auto slew = bus.SentAs<DataSetSlew>(kDataSetSlew);
    ASSERT_EQ(slew.size(), 3u);
    EXPECT_EQ(slew[0].direction, kSlewTurnRight);
    EXPECT_EQ(slew[1].direction, kSlewUp);
    EXPECT_EQ(slew[2].direction, kSlewOff);
    auto engines = bus.SentAs<DataEngineAutoStart>(kDataEngineAutoStart);
    // Start is command 1 and shutdown command 2, in the order they were sent.
    ASSERT_EQ(engines.size(), 2u);
    EXPECT_EQ(engines[0].command, 1);
    EXPECT_EQ(engines[1].command, 2);
}

// Percent-escapes are decoded, and the fields may come in any order.
TEST_F(CommandTest, PushbackValueKeepsItsSpace) {
    ASSERT_TRUE(tav.DecodeRequest("value=a%20b&command=setPushback"));
    EXPECT_EQ(tav.Value(), "a b");
    EXPECT_EQ(tav.Command(), "setPushback");
}

// Values are kilograms, sent in pounds: 453.592 kg becomes 1000 lb and 907.184 kg becomes 2000 lb.
// The first three fields are centre, left and right fuel, and the rest are station weights. The
// first request therefore has 0 stations and the second has 2: 77.1107 kg gives 170 lb and 10 kg
// gives 22.046 lb. Unused weights stay 0.
TEST_F(CommandTest, PayloadSendsFuelThenStationsInPounds) {
    Ask("command=setPayload&value=453.592_907.184_0");
    Ask("command=setPayload&value=1000_2000_3000_77.1107_10");
    auto fuel = bus.SentAs<DataSetFuel>(kDataSetFuel);
    auto payload = bus.SentAs<DataSetPayload>(kDataSetPayload);
    ASSERT_EQ(fuel.size(), 2u);
    ASSERT_EQ(payload.size(), 2u);
    EXPECT_NEAR(fuel[0].centre, 1000.0f, 0.01f);
    EXPECT_NEAR(fuel[0].left, 2000.0f, 0.01f);
    EXPECT_EQ(fuel[0].right, 0.0f);
    EXPECT_EQ(payload[0].count, 0);
    EXPECT_EQ(payload[1].count, 2);
    EXPECT_NEAR(payload[1].weights[0], 170.0f, 0.01f);
    EXPECT_NEAR(payload[1].weights[1], 22.046f, 0.01f);
    EXPECT_EQ(payload[1].weights[2], 0.0f);
    // The order on the bus: fuel, then payload, each time.
    auto sent = bus.Sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].id, kDataSetFuel);
    EXPECT_EQ(sent[1].id, kDataSetPayload);
}

// Two fields and twenty fields are both refused. Dropping the leading "1_" leaves nineteen fields,
// accepted as three fuel fields and 16 stations.
TEST_F(CommandTest, PayloadFieldCountIsChecked) {
    Ask("command=setPayload&value=1_2");
    std::string twenty = "1";
    for (int i = 1; i < 20; ++i) twenty += "_1";
    Ask("command=setPayload&value=" + twenty);
    EXPECT_TRUE(bus.Sent().empty());
    EXPECT_TRUE(log.Contains("Unable to parse setPayload request"));
    std::string nineteen = twenty.substr(2);
    Ask("command=setPayload&value=" + nineteen);
    auto payload = bus.SentAs<DataSetPayload>(kDataSetPayload);
    ASSERT_EQ(payload.size(), 1u);
    EXPECT_EQ(payload[0].count, 16);
}

// The reply needs both the payload and fuel records; without them it is empty and logged. Pounds
// come back as whole kilograms cut toward zero: 170 lb is 77.1 kg, shown as 77, and 91300 lb is
// 41412.98 kg, shown as 41412, not 41413. Station names are XML-escaped.
TEST_F(CommandTest, PayloadInfoShowsKilograms) {
    EXPECT_EQ(Ask("command=getPayloadInfo"), "");
    EXPECT_TRUE(log.Contains("Can not load payload info."));
    DataPayload payload;
    payload.stationCount = 2;
    payload.stationName[0] = "Pax <A&B>";
    payload.stationWeight[0] = 170.0f;
    payload.stationName[1] = "Cargo";
    payload.stationWeight[1] = 1000.0f;
    payload.emptyWeight = 91300.0f;
    payload.maxGrossWeight = 174200.0f;
    payload.totalWeight = 100000.0f;
    DataFuel fuel;
    fuel.valid = 1;
    fuel.centreQuantity = 10.0f;
    fuel.centreCapacity = 28803.0f;
    fuel.leftQuantity = 2.0f;
    fuel.leftCapacity = 8630.0f;
    fuel.rightQuantity = 2.3f;
    fuel.rightCapacity = 8630.0f;
    bus.Provide(kDataPayload, &payload);
    bus.Provide(kDataFuel, &fuel);
    std::string reply = Ask("command=getPayloadInfo");
    EXPECT_EQ(reply,
              "<payload><payloadSectionName>Pax &lt;A&amp;B&gt;</payloadSectionName><payloadSectionValue>77"
              "</payloadSectionValue><payloadSectionName>Cargo</payloadSectionName><payloadSectionValue>453"
              "</payloadSectionValue><emptyWeight>41412</emptyWeight><maxGrossWeight>79015</maxGrossWeight>"
              "<totalWeight>45359</totalWeight><fuelCenter>4</fuelCenter><fuelCenterCapacity>13064"
              "</fuelCenterCapacity><fuelLeft>0</fuelLeft><fuelLeftCapacity>3914</fuelLeftCapacity><fuelRight>1"
              "</fuelRight><fuelRightCapacity>3914</fuelRightCapacity></payload>");
    EXPECT_TRUE(TavTest::IsWellFormedXml(reply));
    payload.stationCount = 99;  // a count past the stations reads no further than they go
    EXPECT_TRUE(TavTest::IsWellFormedXml(Ask("command=getPayloadInfo")));
}

// Three failures go into category 1, named to exercise XML escaping, and the second is made active
// with condition 3 and value 250. They are allocated with new and listed in all, which the
// destructor walks to delete each once.
class FailureCommandTest : public CommandTest {
protected:
    FailureCommandTest() {
        for (const char* name : {"Left Engine", "Right Engine", "Fire <APU> & smoke"}) {
            auto* failure = new DataFailures::Failure();
            failure->name = name;
            table.categories[1].push_back(failure);
            table.all.push_back(failure);
        }
        table.categories[1][1]->active = 1;
        table.categories[1][1]->conditionType = 3;
        table.categories[1][1]->conditionValue = 250.0f;
    }
    ~FailureCommandTest() override {
        for (auto* failure : table.all) delete failure;
    }
    DataFailures table;
};

// Before the table is provided the reply is empty. Untouched failures report condition 1, and
// values are written with six decimals. A category with no entries still answers with its number.
// 10, -1 and a number too large for 32 bits are refused and logged with the text as sent.
TEST_F(FailureCommandTest, ListsOneCategory) {
    EXPECT_EQ(Ask("command=getFailures&value=1"), "");  // no table yet
    bus.Provide(kDataFailures, &table);
    std::string reply = Ask("command=getFailures&value=1");
    EXPECT_EQ(reply,
              "<failures><category>1</category>"
              "<name>Left Engine</name><active>0</active><armed>0</armed><condition>1</condition>"
              "<value>0.000000</value>"
              "<name>Right Engine</name><active>1</active><armed>0</armed><condition>3</condition>"
              "<value>250.000000</value>"
              "<name>Fire &lt;APU&gt; &amp; smoke</name><active>0</active><armed>0</armed><condition>1</condition>"
              "<value>0.000000</value></failures>");
    EXPECT_TRUE(TavTest::IsWellFormedXml(reply));
    EXPECT_EQ(Ask("command=getFailures&value=2"), "<failures><category>2</category></failures>");
    for (const char* bad : {"10", "-1", "99999999999"}) {
        EXPECT_EQ(Ask(std::string("command=getFailures&value=") + bad), "") << bad;
        EXPECT_TRUE(log.Contains(std::string("Unknown failure category ") + bad)) << bad;
    }
}

// The value is a category followed by groups of condition type, condition value, armed and active,
// and each group's index is its position. Here category 1 gets index 0, type 1, value 0, not
// armed, and active.
TEST_F(FailureCommandTest, SetsOneFailurePerGroupOfFour) {
    Ask("command=setFailures&value=1_1_0_false_true");
    auto sent = bus.SentAs<DataSetFailures>(kDataSetFailures);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].category, 1);
    EXPECT_EQ(sent[0].index, 0);
    EXPECT_EQ(sent[0].conditionType, 1);
    EXPECT_EQ(sent[0].conditionValue, 0.0f);
    EXPECT_EQ(sent[0].armed, 0);
    EXPECT_EQ(sent[0].active, 1);

    bus.ClearSent();
    // Flags: only "false" is false. The trailing group of two fields is left alone.
    Ask("command=setFailures&value=3_2_12.5_0__5_0_true_false_1_9");
    sent = bus.SentAs<DataSetFailures>(kDataSetFailures);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].index, 0);
    EXPECT_EQ(sent[0].conditionType, 2);
    EXPECT_EQ(sent[0].conditionValue, 12.5f);
    EXPECT_EQ(sent[0].armed, 1);
    EXPECT_EQ(sent[0].active, 1);
    EXPECT_EQ(sent[1].index, 1);
    EXPECT_EQ(sent[1].conditionType, 5);
    EXPECT_EQ(sent[1].armed, 1);
    EXPECT_EQ(sent[1].active, 0);

    bus.ClearSent();
    // Category 12 is refused and logged with the whole value. An empty value and a category with
    // no group send nothing either.
    Ask("command=setFailures&value=12_1_0_true_true");
    Ask("command=setFailures&value=");
    Ask("command=setFailures&value=1");
    EXPECT_TRUE(bus.Sent().empty());
    EXPECT_TRUE(log.Contains("Unknown failure category 12_1_0_true_true"));
}

}  // namespace
