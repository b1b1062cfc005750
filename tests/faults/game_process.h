#pragma once
// Runs the real game binary headless with a script on its standard input,
// as a player's device would run it: the fault tests kill it, starve it of
// disk or hand it damaged files, then look at what it left behind.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/files.h"

namespace faults {

namespace fs = std::filesystem;

using testfiles::setAsideFiles;
using testfiles::slurp;
using testfiles::spit;

// A fresh folder per test and process, so parallel runs never share one.
inline fs::path scratchDir(const std::string& what) { return testfiles::scratchDirUntilExit(what); }

// Lines the sanitizers print: any of them fails a test.
inline bool hasSanitizerReport(const std::string& log) {
    for (const char* mark : {"runtime error:", "AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer"})
        if (log.find(mark) != std::string::npos) return true;
    return false;
}

inline int countOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

struct Launch {
    fs::path dataDir;
    std::int64_t now = 1700000000;
    std::string script;
    std::vector<std::string> extraArgs;
    // Runs in the child just before exec (limits, a lesser user).
    std::function<void()> inChild;
};

// One running game. Its standard error is drained by a thread so that the
// game never blocks on a full pipe while a test waits on it.
class GameProcess {
public:
    explicit GameProcess(const Launch& launch) {
        int in[2], err[2];
        if (::pipe(in) != 0 || ::pipe(err) != 0) return;
        std::vector<std::string> args = {
            MOFUTAMA_BINARY, "--headless", "--data-dir", launch.dataDir.string(), "--now", std::to_string(launch.now),
            "--script",      "-"};
        args.insert(args.end(), launch.extraArgs.begin(), launch.extraArgs.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(err[1], 2);
            ::close(in[0]);
            ::close(in[1]);
            ::close(err[0]);
            ::close(err[1]);
            if (launch.inChild) launch.inChild();
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(err[1]);
        const int errFd = err[0];
        reader_ = std::thread([this, errFd] {
            char buf[4096];
            for (;;) {
                const ssize_t n = ::read(errFd, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                stderrText_.append(buf, static_cast<std::size_t>(n));
            }
            ::close(errFd);
        });
        // The game reads its whole script before it starts.
        const char* data = launch.script.data();
        std::size_t left = launch.script.size();
        while (left > 0) {
            const ssize_t n = ::write(in[1], data, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        ::close(in[1]);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    ~GameProcess() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (reader_.joinable()) reader_.join();
    }

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }

    // Waits for the end; the exit code, or 128 + the signal that ended it.
    int wait() {
        if (!status_ && pid_ > 0) {
            int raw = 0;
            while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {}
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            if (reader_.joinable()) reader_.join();
        }
        return status_.value_or(-1);
    }

    // True when the game ended by itself within `timeoutMs`: the kill test
    // waits here for its seeded moment, so a game that ends early is seen.
    bool endsWithin(int timeoutMs) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int raw = 0;
            const pid_t r = ::waitpid(pid_, &raw, WNOHANG);
            if (r == pid_) {
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                if (reader_.joinable()) reader_.join();
                return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd none{-1, 0, 0};
            ::poll(&none, 0, static_cast<int>(std::min<long long>(left.count(), 2)));
        }
    }

    void killHard() {
        if (pid_ > 0 && !status_) ::kill(pid_, SIGKILL);
    }

    // Only valid after wait().
    const std::string& log() const { return stderrText_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::thread reader_;
    std::string stderrText_;
};

struct Finished {
    int status;
    std::string log;
    nlohmann::json dump;  // the state after the script, null when none
};

// Runs a launch to its end and reads the state it dumped.
inline Finished runGame(Launch launch) {
    const fs::path dump = launch.dataDir.parent_path() / (launch.dataDir.filename().string() + "-dump.json");
    std::error_code ec;
    fs::remove(dump, ec);
    launch.extraArgs.push_back("--dump");
    launch.extraArgs.push_back(dump.string());
    GameProcess game(launch);
    const int status = game.wait();
    Finished out{status, game.log(), nullptr};
    std::ifstream in(dump);
    if (in) out.dump = nlohmann::json::parse(in, nullptr, false);
    return out;
}

// A meeting point with a running game: the script's "dump FIFO" blocks the
// game until the test reads it. Returns the state the game dumped there, or
// null when the game ended without reaching it or the time ran out.
inline nlohmann::json meetAt(const fs::path& fifo, GameProcess& game, int timeoutMs = 60000) {
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::string text;
    bool writerSeen = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (std::chrono::steady_clock::now() > until) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 20);
        if (ready > 0 && (p.revents & POLLIN)) {
            char buf[8192];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                writerSeen = true;
                text.append(buf, static_cast<std::size_t>(n));
                continue;
            }
        }
        if (writerSeen && ready > 0 && (p.revents & POLLHUP) && !(p.revents & POLLIN)) break;
        if (!writerSeen && game.endsWithin(0)) break;
    }
    ::close(fd);
    if (text.empty()) return nullptr;
    auto j = nlohmann::json::parse(text, nullptr, false);
    return j.is_discarded() ? nlohmann::json(nullptr) : j;
}

// Root ignores permissions: tests of unreadable or read-only files run the
// game as nobody when the suite runs as root (as CI does).
inline void asLesserUser() {
    if (::geteuid() != 0) return;
    constexpr uid_t kNobody = 65534;
    ::setgroups(0, nullptr);
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
}

// A disk with no room left, for the game about to be started: every write
// of a byte fails.
inline void fullDiskInChild() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &r);
}

inline fs::path makeFifo(const fs::path& path) {
    ::mkfifo(path.c_str(), 0666);
    ::chmod(path.c_str(), 0666);  // the umask must not keep a lesser user out
    return path;
}

}  // namespace faults
