// The Varnel program end to end: start-up, the first step with dt 0, the simulation loop, the
// Shutdown command by signal, shut-down order and saving, -generateConfig, failed start-up.
#include <gtest/gtest.h>

#include <fcntl.h>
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
#include "tests/support/xvfb_server.h"

namespace {

// The shipped settings most tests start from: the Windows class is empty, so the program opens no
// window and these runs need no X server. On a save, limitFPS 200 comes back as "200.000000",
// which the tests look for.
const char* const kConfig = R"(class Settings
{
  limitFPS = 200;
  navDataPathPrimary = "data/navdata";
  class Windows { }
}
)";

class Program : public ::testing::Test {
protected:
    // The log and the saved Config.txt are read from home/Documents/Varnel; variant 1 of the test
    // plug-in is always present as Plugins/a.so, and tests add b.so beside it, which the expected
    // log shows loaded after a.so.
    void SetUp() override {
        TestSupport::MakeFolders(work / "Plugins");
        TestSupport::MakeFolders(home / "Documents/Varnel");
        TestSupport::WriteTextFile(work / "Config.txt", kConfig);
        TestSupport::CopyFile(TEST_PLUGIN_1, work / "Plugins/a.so");
    }

    // pid is still positive only when a test ended, for example on a failed ASSERT, before Wait
    // reaped the child; it is killed and reaped so no program outlives its test.
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // The environment is built from scratch rather than inherited: HOME and XDG_CONFIG_HOME point
    // into the temporary home, PATH is minimal, and extraEnv adds test-specific entries such as
    // DISPLAY. So without extraEnv the program never sees a DISPLAY.
    void Start(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnv = {}) {
        std::vector<std::string> env = {"HOME=" + home.Path(), "XDG_CONFIG_HOME=" + (home / ".config"),
                                        "PATH=/usr/bin:/bin"};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        // Sanitizer options are passed through, so a sanitized build of the program runs with the
        // settings the test runner was given.
        for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = getenv(keep)) env.push_back(std::string(keep) + "=" + value);
        // envp and argv hold pointers into the strings of env and args, which stay alive until
        // execve; each list ends with the nullptr execve requires.
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        // execve does no PATH lookup, so argv[0] must be the program's full path.
        std::vector<std::string> args = {VARNEL_PROGRAM};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // Both paths are computed before fork, so the child only calls chdir, open, dup2, execve
        // and _exit.
        std::string folder = work.Path();
        std::string errors = work / "stderr.txt";

        // In the child, chdir makes the relative paths Config.txt and Plugins/a.so resolve inside
        // work. The copy dup2 makes lacks close-on-exec, so standard error survives execve while
        // the original descriptor closes. The codes 126 and 127 mark a failed chdir or execve, and
        // _exit skips the parent's exit handlers.
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0) dup2(fd, STDERR_FILENO);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }

    // A normal exit gives its status, 0 to 255; a death by signal gives 1000 plus the signal, so a
    // SIGSEGV gives 1011 and can never pass for an exit code. pid is reset so TearDown does not
    // kill a reaped process.
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }

    // Log.txt lines end in CRLF; each line is passed with its terminator to StripLogLine. Text
    // after the last CRLF, a line still being written, is dropped: "a\r\nb" yields only the
    // message from "a\r\n".
    std::vector<std::string> LogMessages() const {
        std::string text = TestSupport::ReadTextFile(home / "Documents/Varnel/Log.txt");
        std::vector<std::string> messages;
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            messages.push_back(TestSupport::StripLogLine(text.substr(start, end + 2 - start)));
        return messages;
    }

    std::string StandardError() const { return TestSupport::ReadTextFile(work / "stderr.txt"); }

    // Counts exact matches, for checks that a message appears once and not merely at all.
    size_t LogCount(const std::string& message) const {
        size_t count = 0;
        for (const auto& line : LogMessages()) count += line == message ? 1 : 0;
        return count;
    }

    bool LogHas(const std::string& message) const {
        for (const auto& line : LogMessages())
            if (line == message) return true;
        return false;
    }

    // Waits for a log line; the program's own pace decides, so the bound is generous.
    bool WaitForLog(const std::string& message) const {
        // At most 600 polls of 50 ms, about 30 seconds; each poll rereads the whole log.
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

// Variant 2 as b.so also provides block 5, which yields the capability error naming b.so first.
// Its step 2 is the last of the four step lines, so once it appears both plug-ins have stepped
// twice.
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
    // Each OnUnload asks the host for block 2, which of the two only variant 1 provides. "gone"
    // even from variant 1 itself shows that the bus no longer reaches a plug-in once its unloading
    // starts.
    EXPECT_EQ(LogMessages(), expected);
    // The user copy is written with the value as a float and CRLF line ends.
    std::string saved = TestSupport::ReadTextFile(home / "Documents/Varnel/Config.txt");
    EXPECT_NE(saved.find("  limitFPS = 200.000000;\r\n"), std::string::npos) << saved;
}

// SIGINT ends the run like SIGTERM: exit 0 after the normal shut-down.
TEST_F(Program, SigintEndsTheProgramToo) {
    Start({"-generateConfig"});  // the option alone starts the program normally
    ASSERT_TRUE(WaitForLog("info: variant 1 step 2 dt positive"));
    kill(pid, SIGINT);
    EXPECT_EQ(Wait(), 0);
    EXPECT_TRUE(LogHas("info: Finished"));
}

// The words after -generateConfig are joined with one space: "/data/my" and "nav data" give
// "/data/my nav data". The program then exits 0 with no plug-in loaded.
TEST_F(Program, GenerateConfigWritesThePathWholeAndLoadsNothing) {
    Start({"-generateConfig", "/data/my", "nav data"});
    EXPECT_EQ(Wait(), 0);
    std::string saved = TestSupport::ReadTextFile(home / "Documents/Varnel/Config.txt");
    EXPECT_NE(saved.find("  navDataPathPrimary = \"/data/my nav data\";\r\n"), std::string::npos) << saved;
    EXPECT_FALSE(LogHas("info: Loading plugin - Plugins/a.so"));
}

// main returns -1, which the exit status keeps as its low 8 bits, 255.
TEST_F(Program, MissingConfigFailsStartUp) {
    unlink((work / "Config.txt").c_str());
    Start({});
    EXPECT_EQ(Wait(), 255) << "-1 from main";
    std::vector<std::string> messages = LogMessages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], "error: Failed to load settings config file.");
    EXPECT_EQ(messages.back(), "error: Failed to initialize.");
}

// Variant 4 raises SIGSEGV in its third step while another thread holds standard error's lock.
// Exit 1, rather than 1011 from Wait, shows that the signal was handled and the process ended
// itself without waiting on that lock. rfind(x, 0) == 0 checks that the report starts with x.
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

// A torn or empty user Config.txt (a crash during a save) no longer stops every start: it is kept
// aside, the shipped settings are used, and the next save writes a whole file.
TEST_F(Program, EmptyUserConfigIsKeptAsideAndTheProgramRuns) {
    // Besides the .bad copy and a whole new save, no name with ".tmp-" may remain in the user
    // folder, so a save leaves no temporary file behind.
    const std::string user = home / "Documents/Varnel/Config.txt";
    TestSupport::WriteTextFile(user, "");
    Start({});
    ASSERT_TRUE(WaitForLog("info: variant 1 step 2 dt positive"));
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(), 0);
    EXPECT_TRUE(LogHas("error: The settings file \"" + user + "\" can not be read; it is kept as \"" + user +
                       ".bad\" and the shipped settings are used."));
    EXPECT_TRUE(TestSupport::FileExists(user + ".bad"));
    std::string saved = TestSupport::ReadTextFile(user);
    EXPECT_NE(saved.find("  limitFPS = 200.000000;\r\n"), std::string::npos) << saved;
    std::vector<std::string> files;
    ListFiles(home / "Documents/Varnel", &files, false);
    for (const auto& file : files) EXPECT_EQ(file.find(".tmp-"), std::string::npos) << file;
}

// Config.txt strings have no escapes: a path with a double quote is refused instead of saved
// into a file that no later start can read.
TEST_F(Program, GenerateConfigRefusesAPathThatWouldNotReadBack) {
    // The refused path gives exit 1 and writes no user copy. The second Start reuses pid, which
    // the first Wait already reset.
    Start({"-generateConfig", "/data/\"quoted\" nav"});
    EXPECT_EQ(Wait(), 1);
    EXPECT_TRUE(LogHas("error: The path \"/data/\"quoted\" nav\" can not be stored in Config.txt: it holds a double "
                       "quote or a line break."));
    EXPECT_FALSE(TestSupport::FileExists(home / "Documents/Varnel/Config.txt"));
    // The next start still works.
    Start({});
    ASSERT_TRUE(WaitForLog("info: variant 1 step 2 dt positive"));
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(), 0);
}

// One 320 by 240 window holding one CODU display that fills it; opening it needs an X display.
const char* const kWindowConfig = R"(class Settings
{
  limitFPS = 100;
  vSync = 0;
  navDataPathPrimary = "data/navdata";
  class Windows
  {
    class Main
    {
      x = 0; y = 0; width = 320; height = 240;
      class Displays { class A { type = "CODU"; x = 0; y = 0; width = 320; height = 240; } }
    }
  }
}
)";

// Without an X server the cockpit would run with no window until signalled: it stops with a
// clear message before any plug-in is loaded.
TEST_F(Program, NoDisplayEndsStartUpWithAClearError) {
    // Start passes no DISPLAY, so the display name in the message is empty. The message must
    // appear on standard error as well as in the log, and no plug-in may have been loaded.
    TestSupport::WriteTextFile(work / "Config.txt", kWindowConfig);
    Start({});
    EXPECT_EQ(Wait(), 255) << "-1 from main";
    std::vector<std::string> messages = LogMessages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], "error: Can not open X display '': set DISPLAY to a running X server.");
    EXPECT_EQ(messages.back(), "error: Failed to initialize.");
    EXPECT_FALSE(LogHas("info: Loading plugin - Plugins/a.so"));
    EXPECT_NE(StandardError().find("Can not open X display"), std::string::npos) << StandardError();
}

// The X server going away under a running cockpit is a Shutdown: every thread ends in order, the
// plug-ins are unloaded, the settings saved, and no crash report is written.
TEST_F(Program, LostDisplayShutsDownInOrder) {
    // Waiting for both the render start and step 2 puts the window and the simulation loop in
    // motion before the server dies. No "XIO:" on standard error means Xlib's default fatal
    // handler for a lost connection did not run, and no .dmp means no crash report.
    TestSupport::XvfbServer server(640, 480);
    ASSERT_TRUE(server.Running());
    TestSupport::WriteTextFile(work / "Config.txt", kWindowConfig);
    Start({}, {"DISPLAY=" + server.Name()});
    ASSERT_TRUE(WaitForLog("info: Starting rendering for window"));
    ASSERT_TRUE(WaitForLog("info: variant 1 step 2 dt positive"));
    server.Kill();
    EXPECT_EQ(Wait(), 0) << StandardError();
    EXPECT_TRUE(LogHas("error: Lost the connection to the X display: Shutdown"));
    EXPECT_TRUE(LogHas("info: Finishing render thread"));
    EXPECT_TRUE(LogHas("info: Plugin unloaded - Plugins/a.so"));
    EXPECT_EQ(LogMessages().back(), "info: Finished");
    std::string saved = TestSupport::ReadTextFile(home / "Documents/Varnel/Config.txt");
    EXPECT_NE(saved.find("  limitFPS = 100.000000;\r\n"), std::string::npos) << saved;
    std::vector<std::string> files;
    ListFiles(home / "Documents/Varnel", &files, false);
    for (const auto& file : files) EXPECT_EQ(file.find(".dmp"), std::string::npos) << file;
    EXPECT_EQ(StandardError().find("XIO:"), std::string::npos) << StandardError();
}

// On a machine without a sound card the audio back-ends are probed quietly and the suite says
// once that it runs silent.
TEST_F(Program, NoSoundCardIsSaidOnceAndQuietly) {
    // A replace of zero characters is an insert: "sound = 1;" goes in just before limitFPS.
    std::string config = kConfig;
    config.replace(config.find("limitFPS"), 0, "sound = 1;\n  ");
    TestSupport::WriteTextFile(work / "Config.txt", config);
    // ALSA with a card that does not exist: what a machine without a sound card meets.
    Start({}, {"ALSOFT_DRIVERS=alsa", "ALSA_CARD=97"});
    ASSERT_TRUE(WaitForLog("info: variant 1 step 2 dt positive"));
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(), 0);
    // The warning must occur exactly once in the log and once on standard error; searching again
    // from first + 1 finds any second copy. No "ALSA lib" or "[ALSOFT]" text may leak from the
    // audio libraries.
    EXPECT_EQ(LogCount("warning: No sound device: the suite runs silent."), 1u);
    std::string errors = StandardError();
    EXPECT_EQ(errors.find("ALSA lib"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("[ALSOFT]"), std::string::npos) << errors;
    size_t first = errors.find("No sound device: the suite runs silent.");
    EXPECT_NE(first, std::string::npos) << errors;
    EXPECT_EQ(errors.find("No sound device", first + 1), std::string::npos) << errors;
}
