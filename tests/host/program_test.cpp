// The Varnel program end to end: start-up, the first step with dt 0, the simulation loop, the
// Shutdown command by signal, shut-down order and saving, -generateConfig, failed start-up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "shared/file/file.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

const char* const kConfig = R"(class Settings
{
  limitFPS = 200;
  navDataPathPrimary = "data/navdata";
  class Windows { }
}
)";

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::MakeFolders(work / "Plugins");
        TestSupport::MakeFolders(home / "Documents/Varnel");
        TestSupport::WriteTextFile(work / "Config.txt", kConfig);
        TestSupport::CopyFile(TEST_PLUGIN_1, work / "Plugins/a.so");
    }

    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    void Start(const std::vector<std::string>& arguments) {
        std::vector<std::string> env = {"HOME=" + home.Path(), "XDG_CONFIG_HOME=" + (home / ".config"),
                                        "PATH=/usr/bin:/bin"};
        for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = getenv(keep)) env.push_back(std::string(keep) + "=" + value);
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = {VARNEL_PROGRAM};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::string folder = work.Path();

        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }

    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }

    std::vector<std::string> LogMessages() const {
        std::string text = TestSupport::ReadTextFile(home / "Documents/Varnel/Log.txt");
        std::vector<std::string> messages;
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            messages.push_back(TestSupport::StripLogLine(text.substr(start, end + 2 - start)));
        return messages;
    }

    bool LogHas(const std::string& message) const {
        for (const auto& line : LogMessages())
            if (line == message) return true;
        return false;
    }

    // Waits for a log line; the program's own pace decides, so the bound is generous.
    bool WaitForLog(const std::string& message) const {
        for (int i = 0; i < 600; ++i) {
            if (LogHas(message)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    TestSupport::TempFolder work;
    TestSupport::TempFolder home;
    pid_t pid = -1;
};

}  // namespace

TEST_F(Program, RunsUntilSigtermThenShutsDownInOrderAndSaves) {
    TestSupport::CopyFile(TEST_PLUGIN_2, work / "Plugins/b.so");
    Start({});
    ASSERT_TRUE(WaitForLog("info: variant 2 step 2 dt positive"));
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(), 0);

    // The lines of the host and of both plug-ins, in one file, in call order.
    const std::vector<std::string> expected = {
        "info: " + std::string(110, '='),
        "info: Varnel v1.0.0",
        "info: Loading plugin - Plugins/a.so",
        "info: Plugin loaded. Executing OnLoad event.",
        "info: Module 'Plugins/a.so' activated",
        "info: variant 1 loaded",
        "info: Reading plugin capabilities.",
        "info: Loading plugin - Plugins/b.so",
        "info: Plugin loaded. Executing OnLoad event.",
        "info: Module 'Plugins/b.so' activated",
        "info: variant 2 loaded",
        "info: Reading plugin capabilities.",
        "error: Two plugins with same capability. - 'Plugins/b.so' - 'Plugins/a.so'",
        "info: variant 1 step 1 dt zero",
        "info: variant 2 step 1 dt zero",
        "info: variant 1 step 2 dt positive",
        "info: variant 2 step 2 dt positive",
        "info: Signal 15 received: Shutdown",
        // No step counts yet: the first seconds stay out of the figures.
        "info: Simulation step: median 0.00 ms, 95th percentile 0.00 ms",
        "info: variant 1 unloading, block 2 gone",
        "info: Plugin unloaded - Plugins/a.so",
        "info: variant 2 unloading, block 2 gone",
        "info: Plugin unloaded - Plugins/b.so",
        "info: Finished",
    };
    EXPECT_EQ(LogMessages(), expected);
    std::string saved = TestSupport::ReadTextFile(home / "Documents/Varnel/Config.txt");
    EXPECT_NE(saved.find("  limitFPS = 200.000000;\r\n"), std::string::npos) << saved;
}

TEST_F(Program, SigintEndsTheProgramToo) {
    Start({"-generateConfig"});  // the option alone starts the program normally
    ASSERT_TRUE(WaitForLog("info: variant 1 step 2 dt positive"));
    kill(pid, SIGINT);
    EXPECT_EQ(Wait(), 0);
    EXPECT_TRUE(LogHas("info: Finished"));
}

TEST_F(Program, GenerateConfigWritesThePathWholeAndLoadsNothing) {
    Start({"-generateConfig", "/data/my", "nav data"});
    EXPECT_EQ(Wait(), 0);
    std::string saved = TestSupport::ReadTextFile(home / "Documents/Varnel/Config.txt");
    EXPECT_NE(saved.find("  navDataPathPrimary = \"/data/my nav data\";\r\n"), std::string::npos) << saved;
    EXPECT_FALSE(LogHas("info: Loading plugin - Plugins/a.so"));
}

TEST_F(Program, MissingConfigFailsStartUp) {
    unlink((work / "Config.txt").c_str());
    Start({});
    EXPECT_EQ(Wait(), 255) << "-1 from main";
    std::vector<std::string> messages = LogMessages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], "error: Failed to load settings config file.");
    EXPECT_EQ(messages.back(), "error: Failed to initialize.");
}

TEST_F(Program, CrashWritesAReportAndEndsThroughTheCriticalErrorPath) {
    TestSupport::CopyFile(TEST_PLUGIN_4, work / "Plugins/b.so");
    Start({});
    EXPECT_EQ(Wait(), 1);
    std::vector<std::string> messages = LogMessages();
    ASSERT_GE(messages.size(), 2u);
    const std::vector<std::string> last(messages.end() - 2, messages.end());
    const std::vector<std::string> expected = {
        "info: Critical error - Unhandled exception occurred. Application must be closed. :(",
        "error: Application terminated",
    };
    EXPECT_EQ(last, expected);
    std::vector<std::string> files;
    ListFiles(home / "Documents/Varnel", &files, false);
    std::string report;
    for (const auto& file : files)
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".dmp") == 0) report = file;
    ASSERT_FALSE(report.empty()) << "a crash report in the user folder";
    EXPECT_NE(report.find("/Varnel-"), std::string::npos) << report;
    std::string text = TestSupport::ReadTextFile(report);
    EXPECT_EQ(text.rfind("Signal 11 (Segmentation fault)", 0), 0u) << text;
    EXPECT_NE(text.find("Backtrace:"), std::string::npos);
}
