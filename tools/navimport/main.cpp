// navimport: X-Plane navigation data into the suite's navigation data folder.
//   navimport [--config] SOURCE_FOLDER OUTPUT_FOLDER
//   navimport --config SOURCE_FOLDER          (into NavData/ in the user folder)
// --config then points the user's Config.txt at OUTPUT_FOLDER: the scenery through
// `Varnel -generateConfig`, the text files through navDataPath.
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/config/config_data.h"
#include "shared/file/file.h"
#include "tools/navimport/importer.h"

namespace {

namespace fs = std::filesystem;

// Prints the usage to standard error and returns 2, which main passes on as the exit status both
// for a bad command line and for -h or --help.
int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--config] SOURCE_FOLDER OUTPUT_FOLDER\n"
                 "       %s --config SOURCE_FOLDER\n"
                 "  Reads nav.dat, fix.dat, awy.dat and apt.dat (plain or .gz, X-Plane formats) found in\n"
                 "  SOURCE_FOLDER or below it, and writes navaids.txt, waypoints.txt, airports.txt, ats.txt\n"
                 "  and scenery/*.bgl into OUTPUT_FOLDER.\n"
                 "  --config  also points the user's Config.txt at OUTPUT_FOLDER (navDataPath) and its\n"
                 "            scenery (navDataPathPrimary, through Varnel -generateConfig); without\n"
                 "            OUTPUT_FOLDER the data goes to NavData/ in the user folder.\n",
                 program, program);
    return 2;
}

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    // readlink does not terminate what it writes, so one byte is held back for the terminator set
    // below; when it fails, "." is returned and Varnel is looked for in the working folder.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) return ".";
    buffer[length] = '\0';
    return fs::path(buffer).parent_path().string();
}

/// Runs Varnel -generateConfig from its own folder, where the shipped Config.txt lies.
bool GenerateConfig(const std::string& sceneryFolder) {
    std::string folder = ProgramFolder();
    std::string varnel = folder + "/Varnel";
    // Checked before forking so that a missing or non-executable Varnel gets its own message
    // instead of only the child's exit status 127.
    if (access(varnel.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "navimport: no Varnel next to navimport (%s)\n", varnel.c_str());
        return false;
    }
    pid_t child = fork();
    if (child < 0) return false;
    // In the child a failed chdir or exec ends in _exit(127), which skips the exit handlers and
    // stdio buffers inherited from the parent; the parent then sees a non-zero status.
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        execl(varnel.c_str(), varnel.c_str(), "-generateConfig", sceneryFolder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    // Success only when Varnel exited normally with status 0; a signal or any other status fails
    // the --config step.
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// navDataPath in the user's Config.txt, which -generateConfig has just written.
bool SetTextPath(const std::string& textFolder) {
    // Must run after GenerateConfig: it edits the Config.txt that call has just written in the
    // user folder, and it fails when the Settings class has no navDataPath.
    std::string path = AppendSeparator(GetUserFolder()) + "Config.txt";
    Config::Data data(path);
    if (data.Load() != Config::kLoadOk) {
        std::fprintf(stderr, "navimport: can not read %s\n", path.c_str());
        return false;
    }
    auto settings = data.root->FindClass("Settings");
    auto value = settings ? settings->FindValue("navDataPath") : nullptr;
    if (!value) {
        std::fprintf(stderr, "navimport: %s has no navDataPath\n", path.c_str());
        return false;
    }
    value->SetString(textFolder);
    if (data.Write(*settings) != 0) {
        std::fprintf(stderr, "navimport: can not write %s\n", path.c_str());
        return false;
    }
    std::printf("Config.txt: navDataPath = \"%s\" in %s\n", textFolder.c_str(), path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool config = false;
    std::vector<std::string> arguments;
    // --config may stand anywhere among the arguments; every other word counts as a folder, in the
    // order source, then output.
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--config")
            config = true;
        else if (argument == "-h" || argument == "--help")
            return Usage(argv[0]);
        else
            arguments.push_back(argument);
    }
    // With --config and a single folder, the output defaults to NavData in the user folder;
    // without --config a single folder is a usage error.
    if (config && arguments.size() == 1) arguments.push_back(AppendSeparator(GetUserFolder()) + "NavData");
    if (arguments.size() != 2) return Usage(argv[0]);

    std::error_code ec;
    // Created first because weakly_canonical resolves only the part of a path that exists; the
    // error code is not checked at this point.
    fs::create_directories(arguments[1], ec);
    fs::path output = fs::weakly_canonical(fs::absolute(arguments[1]), ec);
    // The suite forms file names by appending them to the folder: it must end with a separator.
    std::string textFolder = AppendSeparator(output.string());
    std::string sceneryFolder = AppendSeparator((output / "scenery").string());
    // Tested before the import so that a folder which Config.txt can not hold is refused before
    // the whole run; a double quote is refused too.
    if (config && (!Config::IsWritableString(textFolder) || textFolder.find('"') != std::string::npos)) {
        std::fprintf(stderr, "navimport: the folder \"%s\" can not be stored in Config.txt\n", textFolder.c_str());
        return 1;
    }

    NavImport::Options options;
    // The progress bar is drawn only when standard error is a terminal, which keeps redirected
    // output free of it.
    options.progress = isatty(STDERR_FILENO) != 0;
    NavImport::Importer importer(options);
    std::string error;
    bool ok = importer.Run(arguments[0], output.string(), &error);
    // The report is printed whether or not the run succeeded, so a failed import still shows what
    // was read and skipped.
    std::fputs(importer.report.Text().c_str(), stdout);
    if (!ok) {
        std::fprintf(stderr, "navimport: %s\n", error.c_str());
        return 1;
    }
    if (config) {
        // Varnel writes navDataPathPrimary first, then SetTextPath edits the same file; a failure
        // in either gives status 1 after the data has already been written.
        if (!GenerateConfig(sceneryFolder) || !SetTextPath(textFolder)) return 1;
        std::printf("Config.txt: navDataPathPrimary = \"%s\"\n", sceneryFolder.c_str());
    }
    return 0;
}
