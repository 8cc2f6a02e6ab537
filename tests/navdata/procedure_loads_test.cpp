// Background procedure loads: a file that failed is not read again until it changes, a request
// made while a load runs is answered when it is joined, and a request prompted by a load's
// report already finds that load over.
#include "plugins/kov/navdata/procedure_loads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>

#include "tests/support/temp_folder.h"
#include "varnel/airport.h"

namespace {

using TestSupport::TempFolder;

struct Counting {
    std::atomic<int> attempts{0};
    /// Fails (stores nothing) and reports through the given promise, if any.
    ProcedureLoads::LoadFunction Failing(std::promise<void>* reported = nullptr) {
        return [this, reported](Airport*) -> ProcedureLoads::Report {
            ++attempts;
            return [reported]() {
                if (reported) reported->set_value();
            };
        };
    }
};

TEST(ProcedureLoads, FailedFileIsReadAgainOnlyOnceItChanges) {
    TempFolder folder;
    const std::string file = folder / "KTST.xml";
    Airport airport;
    Counting counting;
    ProcedureLoads loads;

    loads.Request(&airport, file, counting.Failing());
    loads.JoinAll();
    EXPECT_EQ(counting.attempts.load(), 1);

    loads.Request(&airport, file, counting.Failing());
    loads.JoinAll();
    EXPECT_EQ(counting.attempts.load(), 1) << "missing file read again while still missing";

    TestSupport::WriteTextFile(file, "<Procedures/>");
    loads.Request(&airport, file, counting.Failing());
    loads.JoinAll();
    EXPECT_EQ(counting.attempts.load(), 2);

    loads.Request(&airport, file, counting.Failing());
    loads.JoinAll();
    EXPECT_EQ(counting.attempts.load(), 2) << "unreadable file read again unchanged";

    TestSupport::WriteTextFile(file, "<Procedures></Procedures>");
    loads.Request(&airport, file, counting.Failing());
    loads.JoinAll();
    EXPECT_EQ(counting.attempts.load(), 3);
}

TEST(ProcedureLoads, RequestDuringLoadIsAnsweredWhenJoined) {
    TempFolder folder;
    const std::string file = folder / "KTST.xml";
    Airport airport;
    std::atomic<int> attempts{0};
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    ProcedureLoads loads;

    loads.Request(&airport, file, [&attempts, opened](Airport*) -> ProcedureLoads::Report {
        ++attempts;
        opened.wait();
        return nullptr;
    });
    // The file appears while the first load runs; the second request must not be lost.
    TestSupport::WriteTextFile(file, "<Procedures/>");
    loads.Request(&airport, file, [&attempts](Airport*) -> ProcedureLoads::Report {
        ++attempts;
        return nullptr;
    });
    EXPECT_EQ(loads.Running(), 1u);
    gate.set_value();
    while (attempts.load() < 2) loads.JoinFinished();
    loads.JoinAll();
    EXPECT_EQ(attempts.load(), 2);
    EXPECT_EQ(loads.Running(), 0u);
}

TEST(ProcedureLoads, RequestPromptedByFailureReportStartsNewLoad) {
    // The report is what a user (or a test) sees; acting on it at once must not find the load
    // still running, since no later join need come.
    for (int round = 0; round < 200; ++round) {
        TempFolder folder;
        const std::string file = folder / "KTST.xml";
        auto airport = std::make_unique<Airport>();
        Counting counting;
        ProcedureLoads loads;
        std::promise<void> reported;
        std::future<void> seen = reported.get_future();

        loads.Request(airport.get(), file, counting.Failing(&reported));
        seen.wait();
        TestSupport::WriteTextFile(file, "<Procedures/>");
        loads.Request(airport.get(), file, counting.Failing());
        ASSERT_EQ(loads.Running(), 1u) << "round " << round;
        loads.JoinAll();
        ASSERT_EQ(counting.attempts.load(), 2) << "round " << round;
    }
}

}  // namespace
