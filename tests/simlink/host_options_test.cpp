// simhost's command line: the options it documents, and the values it refuses.
#include <gtest/gtest.h>

#include "simhost/host_options.h"

namespace {

using namespace SimHost;

// Prepends the program name as argv[0]. The char pointers point into the by-value args copy, which
// lasts through the parse call and is not resized after they are taken.
bool Parse(std::vector<std::string> args, HostOptions& out, std::string& error) {
    args.insert(args.begin(), "simhost");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseHostOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

TEST(SimHostOptions, ReadsEveryDocumentedOption) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--port", "0", "--address", "127.0.0.2", "--hz", "30", "--rate", "20", "--seed", "42", "--navdata",
                       "/data/nav", "--airports", "/data/airports.json", "--start", "KLGA/22", "--verbose"},
                      o, error))
        << error;
    EXPECT_EQ(o.server.port, 0);
    EXPECT_EQ(o.server.address, "127.0.0.2");
    EXPECT_EQ(o.server.frameRateHz, 30.0);
    EXPECT_EQ(o.server.timeScale, 20.0);
    EXPECT_TRUE(o.server.verbose);
    EXPECT_EQ(o.simulation.seed, 42u);
    EXPECT_EQ(o.simulation.navDataFolder, "/data/nav");
    EXPECT_EQ(o.simulation.airportsFile, "/data/airports.json");
    // --start splits at the slash into airport and runway.
    EXPECT_EQ(o.simulation.startAirport, "KLGA");
    EXPECT_EQ(o.simulation.startRunway, "22");
    // The usage text must name every option and the SIMCONNECT_ADDR environment variable,
    // including --list-variables and --help, which the parse above does not exercise.
    for (const char* option : {"--port", "--address", "--hz", "--rate", "--seed", "--navdata", "--airports", "--start",
                               "--verbose", "--list-variables", "--help", "SIMCONNECT_ADDR"}) {
        EXPECT_NE(HostUsage().find(option), std::string::npos) << option << " is not documented";
    }
}

TEST(SimHostOptions, DefaultsServeTheDefaultAddress) {
    HostOptions o;
    std::string error;
    // No arguments at all still parses and leaves the defaults.
    ASSERT_TRUE(Parse({}, o, error));
    EXPECT_EQ(o.server.address, "127.0.0.1");
    EXPECT_EQ(o.server.port, 50515);
    EXPECT_EQ(o.server.frameRateHz, 60.0);
    EXPECT_EQ(o.server.timeScale, 1.0);
}

TEST(SimHostOptions, RefusesBadValues) {
    // Covers out-of-range, negative and trailing-junk ports, missing values, a zero or non-numeric
    // rate, a negative time rate, a seed written as 1e20 and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "65536"}, {"--port", "-1"}, {"--port", "80x"}, {"--port"}, {"--hz", "0"}, {"--hz", "fast"},
        {"--rate", "-2"}, {"--seed", "1e20"}, {"--navdata"}, {"--frobnicate"},
    };
    // Each case starts from fresh options and must both fail and give a reason; only args[0]
    // labels a failure, so all the --port cases share one label.
    for (const auto& args : bad) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
