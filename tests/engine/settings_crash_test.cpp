// A child process flushes the store in a loop and is killed with SIGKILL at
// seeded random moments; after every kill the file must parse and hold one
// whole state, no older than the last flush the child confirmed.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/settings_store.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = "settings.json";
constexpr int kKills = 200;
// Extra keys that all follow from the counter, so a file mixing two states cannot pass as one.
constexpr int kDerivedKeys = 12;

std::string derivedKey(int i) { return "k" + std::to_string(i); }
// For counter 2 and key 3 this is 2 * 31 + 3 = 65. Since 31 is more than the number of keys,
// neighbouring counters share no value.
int derivedValue(int counter, int i) { return counter * 31 + i; }

// Runs in the child and leaves only through _exit or a kill. It picks up the counter stored by the
// previous child, so the numbers keep rising across kills.
[[noreturn]] void flushForever(const std::string& dir, int reportFd) {
    engine::SettingsStore store(dir, kFile);
    int counter = store.getInteger("counter");
    for (;;) {
        ++counter;
        store.setInteger("counter", counter);
        store.setInteger("negated", -counter);
        store.setBool("odd", counter % 2 != 0);
        for (int i = 0; i < kDerivedKeys; ++i) store.setInteger(derivedKey(i), derivedValue(counter, i));
        // The report goes out only after flush succeeded, which is what makes it a confirmation.
        // _exit ends the child without running the exit handlers inherited from the test process.
        if (!store.flush()) ::_exit(3);
        if (::write(reportFd, &counter, sizeof counter) != sizeof counter) ::_exit(4);
    }
}

// Reads one confirmation; false on end of stream or after the timeout.
bool readReport(int fd, int& counter, int timeoutMs) {
    char* out = reinterpret_cast<char*>(&counter);
    std::size_t got = 0;
    // A read may return fewer bytes than asked for, so the integer is gathered piece by piece; the
    // timeout applies to each wait.
    while (got < sizeof counter) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        const ssize_t n = ::read(fd, out + got, sizeof counter - got);
        // Zero means end of stream, which comes only when every write end is closed. That is why
        // the parent closes its own copy after the fork.
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

TEST(SettingsCrash, KilledWriterAlwaysLeavesOneWholeConfirmedState) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("settings_crash_" + std::to_string(::getpid()));
    fs::remove_all(dir);

    std::vector<std::string> errors;
    // Gathers warnings and errors logged in this process, mainly when the store is reopened after
    // a kill. The forked child has its own copy of the vector, so its lines do not arrive here.
    engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Info) errors.push_back(line);
    });

    // Kill moments come from a fixed seed; only the scheduler adds noise.
    std::mt19937 rng(20240607);
    // With 0 reports the kill can come before the child's first flush; the extra microseconds
    // spread the kills over different points of a flush.
    std::uniform_int_distribution<int> reportsBeforeKill(0, 3);
    std::uniform_int_distribution<int> extraMicros(0, 3000);

    int confirmed = 0;  // newest state the child said was flushed
    int killsAfterUnconfirmedFlush = 0;
    int temporariesLeft = 0;
    const auto start = std::chrono::steady_clock::now();

    // Lets the directory listing below give an empty range instead of throwing when the directory
    // does not exist.
    std::error_code ignoreMissing;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            flushForever(dir.string(), fds[1]);
        }
        ::close(fds[1]);

        bool childAlive = true;
        for (int n = reportsBeforeKill(rng); n > 0 && childAlive; --n) {
            int value = 0;
            childAlive = readReport(fds[0], value, 10000);
            if (childAlive) confirmed = value;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicros(rng)));
        ::kill(child, SIGKILL);
        // Reaping comes before draining the pipe: the dead child's write end is closed, so the
        // reads below end at once after the last report.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        int value = 0;
        while (readReport(fds[0], value, 1000)) confirmed = value;
        ::close(fds[0]);
        // Checked only after the kill and the wait, so a silent child is not left running when the
        // test stops here.
        ASSERT_TRUE(childAlive) << "child stopped reporting";
        // Exit codes 3 and 4 from the child, for a failed flush or report, would show up in this
        // status.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself, status " << status;

        // An early kill may come before the child made the directory.
        for (const auto& e : fs::directory_iterator(dir, fs::directory_options::none, ignoreMissing)) {
            const std::string name = e.path().filename().string();
            ASSERT_EQ(name.find(".corrupt-"), std::string::npos) << name;
            if (name.find(".tmp-") != std::string::npos) ++temporariesLeft;
        }

        engine::SettingsStore store(dir.string(), kFile);
        ASSERT_TRUE(errors.empty()) << errors.front();
        const int counter = store.getInteger("counter");
        // The child may die between a finished flush and its report. With 41 confirmed, the file
        // may hold 41 or 42, but not 40 or 43.
        ASSERT_GE(counter, confirmed) << "a confirmed flush was lost";
        ASSERT_LE(counter, confirmed + 1) << "more than one unconfirmed flush";
        if (counter == confirmed + 1) ++killsAfterUnconfirmedFlush;
        // Counter 0 means that nothing was ever flushed; the derived keys are then absent and
        // would read 0 instead of i.
        if (counter > 0) {
            ASSERT_EQ(store.getInteger("negated"), -counter);
            ASSERT_EQ(store.getBool("odd"), counter % 2 != 0);
            for (int i = 0; i < kDerivedKeys; ++i)
                ASSERT_EQ(store.getInteger(derivedKey(i)), derivedValue(counter, i)) << derivedKey(i);
        }
        // The next child continues from the file, so an unreported state found there becomes the
        // new lower bound.
        confirmed = counter;
        // Opening the store clears what the killed writer left half done.
        for (const auto& e : fs::directory_iterator(dir))
            ASSERT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "%d kills survived in %.1f s; final counter %d; %d kills after an unconfirmed "
        "flush; %d temporary files left by killed writers\n",
        kKills, seconds, confirmed, killsAfterUnconfirmedFlush, temporariesLeft);
    EXPECT_GT(confirmed, 0) << "the child never flushed";
    EXPECT_LT(seconds, 20.0);

    engine::setLogSink(nullptr);
    fs::remove_all(dir);
}

}  // namespace
