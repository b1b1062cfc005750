// A script may come from a file, standard input, a pipe or a device (a
// shell's <(...) is a pipe under /dev/fd): each is read with the same size
// bound as a file, and an endless one is refused by it.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/faults/game_process.h"

namespace {

namespace fs = faults::fs;

const char* kScript = "tap 320 222\nwait 3\nexpect scene \"GameLayer\"\n";

TEST(ScriptSources, DevicesAndPipesAreReadLikeFiles) {
    struct Case {
        const char* name;
        const char* path;  // null: a FIFO the test writes the script into
        int status;
        const char* said;  // in the log; null: nothing in particular
    };
    const Case cases[] = {
        {"an empty device", "/dev/null", 0, nullptr},
        {"standard input by name", "/dev/stdin", 0, nullptr},
        {"a pipe", nullptr, 0, nullptr},
        {"an endless device", "/dev/zero", 2, "is larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = faults::scratchDir("script");
        const fs::path fifo = root / "script";
        if (!c.path) faults::makeFifo(fifo);
        const std::string path = c.path ? c.path : fifo.string();
        // The second --script wins; standard input holds the script for /dev/stdin.
        faults::GameProcess game({root / "data", 1700000000, kScript, {"--script", path}, {}});
        if (!c.path) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, kScript, std::strlen(kScript)), static_cast<ssize_t>(std::strlen(kScript)));
            ::close(fd);
        }
        EXPECT_EQ(game.wait(), c.status) << game.log();
        if (c.said) {
            EXPECT_NE(game.log().find(c.said), std::string::npos) << game.log();
        }
        EXPECT_FALSE(faults::hasSanitizerReport(game.log())) << game.log();
        fs::remove_all(root);
    }
}

}  // namespace
