// Options: --port, --address, --hz, --rate, --seed, --navdata, --airports, --start, --verbose.
#include "simhost/host_options.h"

#include <cstdlib>

namespace SimHost {

namespace {

// Parses the whole of text as a number in [low, high]; an empty string, characters after the
// number, or a value outside the range gives false. Fractional input passes, so callers that cast
// to an integer truncate it, e.g. "8080.9" becomes port 8080.
bool Number(const std::string& text, double low, double high, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' && out >= low && out <= high;
}

}  // namespace

std::string HostUsage() {
    return "Usage: simhost [options]\n"
           "The simulator stand-in: serves the simconnect protocol and flies a twin-jet airliner.\n"
           "\n"
           "  --port N          TCP port to listen on (default 50515); 0 picks a free port.\n"
           "                    The port is printed on standard output as \"simhost: listening on ADDR port N\".\n"
           "  --address A       IPv4 address to listen on (default 127.0.0.1).\n"
           "  --hz F            simulation frames per second of simulated time (default 60).\n"
           "  --rate X          wall-clock speed-up: X simulated seconds per second (default 1);\n"
           "                    0 runs frames as fast as the clients read them. Frames are always\n"
           "                    1/F simulated seconds, so a run is the same at any rate.\n"
           "  --seed N          seed of the traffic generator (default 1).\n"
           "  --navdata DIR     folder holding navaids.txt: VOR, DME and NDB for the radios.\n"
           "  --airports FILE   airports.json: airports, runways and ILS (localiser, glide slope, markers).\n"
           "  --start ICAO/RWY  start lined up on that runway end (needs --airports); default KJFK 04L.\n"
           "  --verbose         log every event, data write and state request of every client.\n"
           "  --list-variables  print the simulation variables clients may name, then exit.\n"
           "  --help            this text.\n"
           "\n"
           "Clients find simhost through SIMCONNECT_ADDR=host:port (default 127.0.0.1:50515).\n"
           "SIGINT or SIGTERM ends simhost; connected clients receive a quit message.\n";
}

// Walks argv once from index 1. A later occurrence of an option overwrites an earlier one, and
// --help or --list-variables only sets a flag, so a bad option after either still fails the parse.
// On the first error it returns false with error set, leaving out partly filled.
bool ParseHostOptions(int argc, char** argv, HostOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value and advances i past it, so that value is
        // never read as an option; at the end of argv it writes "<option> needs a value" instead.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        double n = 0.0;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--list-variables") {
            out.listVariables = true;
        } else if (arg == "--verbose") {
            out.server.verbose = true;
        } else if (arg == "--port") {
            // If value() failed, its message is already in error and is kept; only a malformed or
            // out-of-range number sets the "bad port" message. The same pattern holds for --hz,
            // --rate and --seed. 0 passes the range check here.
            if (!value(v) || !Number(v, 0, 65535, n)) return error.empty() ? (error = "bad port: " + v, false) : false;
            out.server.port = static_cast<uint16_t>(n);
        } else if (arg == "--address") {
            if (!value(v)) return false;
            out.server.address = v;
        } else if (arg == "--hz") {
            if (!value(v) || !Number(v, 1, 1000, n)) return error.empty() ? (error = "bad frame rate: " + v, false) : false;
            out.server.frameRateHz = n;
        } else if (arg == "--rate") {
            if (!value(v) || !Number(v, 0, 10000, n)) return error.empty() ? (error = "bad rate: " + v, false) : false;
            out.server.timeScale = n;
        } else if (arg == "--seed") {
            // The upper bound is the largest uint32_t, so the cast below stays in range;
            // fractional seeds are truncated.
            if (!value(v) || !Number(v, 0, 4294967295.0, n)) return error.empty() ? (error = "bad seed: " + v, false) : false;
            out.simulation.seed = static_cast<uint32_t>(n);
        } else if (arg == "--navdata") {
            if (!value(out.simulation.navDataFolder)) return false;
        } else if (arg == "--airports") {
            if (!value(out.simulation.airportsFile)) return false;
        } else if (arg == "--start") {
            if (!value(v)) return false;
            // Splits on the first slash: "KJFK/04L" gives airport KJFK and runway 04L. With no
            // slash, substr takes the whole value as the airport and the runway is left empty.
            size_t slash = v.find('/');
            out.simulation.startAirport = v.substr(0, slash);
            out.simulation.startRunway = slash == std::string::npos ? std::string() : v.substr(slash + 1);
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

}  // namespace SimHost
