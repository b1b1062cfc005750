// mofutama: the game, in a window or headless from a script.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/data_lock.h"
#include "app/driver.h"
#include "app/game_runtime.h"
#include "app/launched_game.h"
#include "app/leave_signals.h"
#include "app/preview.h"
#ifndef __EMSCRIPTEN__
#include "app/save_commands.h"
#endif
#include "app/save_transfer.h"
#include "app/state_dump.h"
#include "app/window_front.h"
#include "engine/bounded_read.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "platform/deployment.h"

#ifndef MOFUTAMA_VERSION
#define MOFUTAMA_VERSION "(unreleased)"
#endif

namespace {

// Played through, but the last save failed: what was played is lost.
constexpr int kExitNotSaved = 3;
// A script is a few hundred lines; anything near this is no script.
constexpr std::size_t kScriptSizeLimit = std::size_t{16} << 20;

int usage(const std::string& message) {
    std::fprintf(stderr, "mofutama: %s\n%s", message.c_str(), usageText().c_str());
    return 2;
}

// A script from a file, a pipe or a device ("-": standard input), never more
// than kScriptSizeLimit bytes of it.
bool readScript(const std::string& script, std::string& text, std::string& error) {
    struct stat st {};
    const bool stream =
        script == "-" || (::stat(script.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode));
    if (!stream) {
        const engine::ReadResult read = engine::readBoundedFile(script, kScriptSizeLimit, text);
        if (!read.ok()) error = "cannot read script " + read.error;
        return read.ok();
    }
    std::ifstream file;
    if (script != "-") file.open(script, std::ios::binary);
    std::istream& in = script == "-" ? std::cin : file;
    const std::string name = script == "-" ? "the script on standard input" : "the script " + script;
    if (!in) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return false;
    }
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kScriptSizeLimit) {
            error = name + " is larger than " + std::to_string(kScriptSizeLimit) + " bytes";
            return false;
        }
    }
    if (in.bad()) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// A start that cannot go well: one line, exit 2. The window shows it too.
int refuse(const std::string& message, bool window) {
    std::fprintf(stderr, "mofutama: %s\n", message.c_str());
    if (window) showStartError(message);
    return 2;
}

// Whether `file` lies in `dir` (or is it), links and ".." resolved.
bool isInside(const std::string& file, const std::string& dir) {
    namespace fs = std::filesystem;
    const auto parts = [](const std::string& p) {
        std::error_code ec;
        fs::path whole = fs::absolute(p, ec);
        if (ec) whole = p;
        fs::path resolved = fs::weakly_canonical(whole, ec);
        if (ec) resolved = whole.lexically_normal();  // a name too long, say: as written
        std::vector<fs::path> out;
        for (const auto& part : resolved)
            if (!part.empty()) out.push_back(part);
        return out;
    };
    const auto f = parts(file), d = parts(dir);
    return !d.empty() && f.size() >= d.size() && std::equal(d.begin(), d.end(), f.begin());
}

// What must hold before anything of the save is touched.
std::optional<std::string> startProblem(const RuntimeOptions& options, bool dataDirGiven, bool needDataDir,
                                        const std::string& dumpFile) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (needDataDir && !dumpFile.empty() && !options.dataDir.empty() && isInside(dumpFile, options.dataDir))
        return "--dump " + dumpFile + " is inside the data folder " + options.dataDir +
               ", where it would write over the save; give a path outside it";
    if (needDataDir && options.dataDir.empty())
        return std::string(
            "no data folder: HOME and XDG_DATA_HOME are unset or not absolute paths; "
            "give one with --data-dir DIR");
    if (needDataDir && !dataDirGiven && fs::path(options.dataDir).is_relative())
        return "the data folder " + options.dataDir + " is not an absolute path";
    if (!fs::is_directory(options.assetsDir, ec))
        return "no asset folder at " + options.assetsDir + " (give one with --assets DIR)";
    if (fs::is_empty(options.assetsDir, ec) || ec) return "the asset folder " + options.assetsDir + " is empty";
    std::string error;
    if (!options.configFile.empty() && !platform::checkDeploymentFile(options.configFile, error))
        return "--config: " + error;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    line.runtime.dataDir = defaultDataDir();
#ifdef __EMSCRIPTEN__
    line.runtime.assetsDir = "/assets";  // packed there by the page's loader
#else
    line.runtime.assetsDir = defaultAssetsDir(argv[0]);
#endif
    if (std::string error; !readCommandLine(argc, argv, line, error)) return usage(error);
    if (line.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("mofutama %s\n", MOFUTAMA_VERSION);
        return 0;
    }
    if (line.verbose) engine::setVerboseLog(true);
#ifndef __EMSCRIPTEN__
    // (The page moves a save in and out of the browser itself.)
    if (wantsSaveCommand(line)) return runSaveCommand(line);
#endif
    RuntimeOptions& options = line.runtime;
    const bool headless = line.headless, runAll = line.runAll, autoplay = line.autoplay;
    const bool dataDirGiven = line.dataDirGiven, preview = line.preview;
    const double autoplayHours = line.autoplayHours;
    const std::string &script = line.script, &dumpFile = line.dumpFile, &shotsDir = line.shotsDir;
    PreviewOptions& previewOptions = line.previewOptions;

    if (preview) {
        if (shotsDir.empty()) return usage("--preview needs --shots DIR");
        previewOptions.assetsDir = options.assetsDir;
        previewOptions.shotsDir = shotsDir;
        return runPreview(previewOptions);
    }

    std::vector<ScriptLine> lines;
    std::string scriptName = script.empty() ? "(none)" : script;
    // Checked whole before anything of the save is touched.
    if (headless && !autoplay && !script.empty()) {
        std::string text;
        if (std::string error; !readScript(script, text, error)) return usage(error);
        if (script == "-") scriptName = "-";
        std::string error;
        if (!parseScript(text, lines, error) || !checkScript(lines, error)) {
            std::fprintf(stderr, "%s:%s\n", scriptName.c_str(), error.c_str());
            return 2;
        }
    }

    // Without --data-dir the autoplay plays on a new save of its own.
    if (const auto problem = startProblem(options, dataDirGiven, dataDirGiven || !autoplay, dumpFile))
        return refuse(*problem, !headless && !autoplay);

    std::string lockMessage;
    if (!autoplay || dataDirGiven) {
        switch (lockDataFolder(options.dataDir, lockMessage)) {
        case DataLock::Held:
            if (auto failed = savedoc::finishInterruptedImport(options.dataDir))
                engine::logError("import: cannot finish the import that was cut short: " + *failed);
            break;
        case DataLock::InUse:
        case DataLock::Unusable: return refuse(lockMessage, !headless && !autoplay);
        case DataLock::Unavailable:
            // Nothing can be saved there either; the save notice will say so.
            engine::logWarning(lockMessage);
            break;
        }
    }
    catchLeaveSignals(headless || autoplay);

    if (autoplay) {
        if (!headless) std::puts("autoplay: runs headless, in simulated time (the window does not take it)");
        AutoplayOptions ap;
        ap.runtime = options;
        ap.hours = autoplayHours;
        ap.shotsDir = shotsDir;
        ap.dumpFile = dumpFile;
        if (options.seed) ap.seed = static_cast<std::uint64_t>(*options.seed);
        // A fixed start keeps a seeded run the same from one day to the next.
        if (!ap.runtime.now) ap.runtime.now = 1767225600;
        std::optional<TempFolder> newSave;
        if (!dataDirGiven) {
            // Never play on the player's own save unless asked to.
            newSave.emplace("mofutama-autoplay/run-");
            if (newSave->path().empty()) return usage("cannot make a data folder for the autoplay");
            ap.runtime.dataDir = newSave->path();
            std::printf("autoplay: playing on a new save in %s\n", ap.runtime.dataDir.c_str());
        }
        std::fflush(stdout);
        int status = runAutoplay(ap, std::cout, std::cerr);
        if (leaveSignal()) {
            std::fprintf(stderr, "autoplay: stopped by signal %d after saving\n", leaveSignal());
            if (status == 0) status = 128 + leaveSignal();
        }
        if (newSave && status != 0 && status != 128 + leaveSignal()) {
            // A broken run keeps its save to look into.
            newSave->keep();
            std::fprintf(stderr, "autoplay: the save is kept in %s\n", ap.runtime.dataDir.c_str());
        }
        return status;
    }

    if (!headless) return runWindowFront(options, argc, argv);

    GameRuntime runtime(options);
    attachOffscreenRenderer();
    runtime.launch();
    Driver driver(runtime, scriptName);
    driver.runAll = runAll;
    DriverExit result = driver.run(lines);
    if (result != DriverExit::Ok) std::fprintf(stderr, "%s\n", driver.errorMessage().c_str());
    runtime.shutdown();
    // A dump that fails does not hide a save that failed: both are said,
    // and the save's exit status wins.
    bool dumpFailed = false;
    if (std::string error; !dumpFile.empty() && !writeDumpFile(dumpFile, dumpState(runtime), error)) {
        std::fprintf(stderr, "mofutama: cannot write the dump: %s\n", error.c_str());
        dumpFailed = true;
    }
    int status = static_cast<int>(result);
    if (const int signo = leaveSignal()) {
        std::fprintf(stderr, "mofutama: stopped by signal %d; the game was left as a quit leaves it\n", signo);
        if (status == 0) status = 128 + signo;
    }
    if (const engine::SaveStatus save = runtime.saveStatus(); save.failed) {
        std::fprintf(stderr, "mofutama: progress was not saved: %s\n", save.reason.c_str());
        if (status == 0) status = kExitNotSaved;
    }
    if (dumpFailed && status == 0) status = 2;
    return status;
}
