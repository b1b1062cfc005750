// A closed terminal, a kill or Ctrl-C ends the game as a quit does: the
// leave step saves the time and the values, the asked-for dump is written,
// an autoplay removes the save it made for itself.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/faults/game_process.h"

namespace {

namespace fs = faults::fs;
using nlohmann::json;

constexpr int kSignals[] = {SIGHUP, SIGTERM, SIGINT};

TEST(LeaveSignals, EachSignalSavesAndDumpsAsAQuitDoes) {
    for (const int signo : kSignals) {
        SCOPED_TRACE(strsignal(signo));
        const fs::path root = faults::scratchDir("signal" + std::to_string(signo));
        const fs::path data = root / "data", dump = root / "state.json";
        const fs::path meet = faults::makeFifo(root / "meet");
        // Long enough that only the signal ends it.
        faults::GameProcess game({data,
                                  1700000000,
                                  "tap 320 222\nwait 3\nstore nMaru 9\ndump " + meet.string() + "\nwait 3000000\n",
                                  {"--dump", dump.string()},
                                  {}});
        const json before = faults::meetAt(meet, game);
        ASSERT_FALSE(before.is_null());
        ::kill(game.pid(), signo);
        EXPECT_EQ(game.wait(), 128 + signo) << game.log();
        EXPECT_FALSE(faults::hasSanitizerReport(game.log())) << game.log();

        const json state = json::parse(faults::slurp(dump), nullptr, false);
        ASSERT_TRUE(state.is_object()) << "no dump written: " << game.log();
        EXPECT_EQ(state["paused"], true) << "the leave step did not run";
        // The signal may land before the long wait's first frame.
        EXPECT_GE(state["time"].get<double>(), before["time"].get<double>());
        const json saved = json::parse(faults::slurp(data / "settings.json"));
        EXPECT_EQ(saved["nMaru"], 9);
        EXPECT_EQ(saved["saveTime"], state["now"]) << "the time of leaving was not saved";
        fs::remove_all(root);
    }
}

// The autoplay without --data-dir plays on a folder of its own under TMPDIR.
TEST(LeaveSignals, AnAutoplayStoppedBySignalRemovesItsFolder) {
    for (const int signo : kSignals) {
        SCOPED_TRACE(strsignal(signo));
        const fs::path root = faults::scratchDir("autoplay" + std::to_string(signo));
        const fs::path runs = root / "mofutama-autoplay", log = root / "log.txt";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("TMPDIR", root.c_str(), 1);
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::execl(MOFUTAMA_BINARY, MOFUTAMA_BINARY, "--headless", "--autoplay", "--autoplay-hours", "10000",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait until it plays on its own save.
        bool playing = false;
        for (int i = 0; i < 3000 && !playing; ++i) {
            std::error_code ec;
            for (fs::directory_iterator it(runs, ec), end; !ec && it != end; it.increment(ec))
                if (fs::exists(it->path() / "settings.json")) playing = true;
            if (!playing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(playing) << faults::slurp(log);
        ::kill(pid, signo);
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        const std::string output = faults::slurp(log);
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 128 + signo) << output;
        EXPECT_NE(output.find("autoplay: stopped by signal"), std::string::npos) << output;
        EXPECT_FALSE(faults::hasSanitizerReport(output)) << output;
        EXPECT_TRUE(fs::is_empty(runs)) << "the autoplay's save was left behind";
        fs::remove_all(root);
    }
}

}  // namespace
