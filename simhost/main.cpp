// simhost: the simulator stand-in. Parses the command line, loads the optional navigation data,
// listens, prints the port it got and serves clients until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "simhost/host_options.h"
#include "simhost/server.h"
#include "shared/debug/debug.h"
#include "simhost/sim_variables.h"
#include "simhost/simulation.h"

namespace {

SimHost::Server* running = nullptr;

void OnSignal(int) {
    if (running != nullptr) running->Stop();
}

// simhost's lines go to standard error only; it has no user folder of its own.
class StandardErrorSink : public IDebug {
public:
    void Write(const char* line) override {
        std::fputs(line, stderr);
        size_t n = std::strlen(line);
        if (n == 0 || line[n - 1] != '\n') std::fputc('\n', stderr);
    }
};

}  // namespace

int main(int argc, char** argv) {
    static StandardErrorSink sink;
    SetDebugSink(&sink);
    SetLogEcho(false);

    SimHost::HostOptions options;
    std::string error;
    if (!SimHost::ParseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "simhost: %s\n%s", error.c_str(), SimHost::HostUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(SimHost::HostUsage().c_str(), stdout);
        return 0;
    }
    if (options.listVariables) {
        for (const std::string& name : SimHost::VariableNames()) std::printf("%s\n", name.c_str());
        return 0;
    }
    SimHost::Simulation simulation(options.simulation);
    SimHost::Server server(options.server, simulation);
    if (!server.Start()) return 1;
    std::printf("simhost: listening on %s port %u\n", options.server.address.c_str(), server.Port());
    std::fflush(stdout);
    running = &server;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    server.Run();
    running = nullptr;
    Log(kLogInfo, "simhost", "simhost stopped");
    return 0;
}
