#include "app/driver.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/files.h"

namespace {

// CTest runs tests in parallel processes: one directory each, the same
// for every run within one test.
std::string testDir() {
    static std::string test, dir;
    const std::string current = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    if (current != test) {
        test = current;
        dir = testfiles::scratchDirUntilExit("driver").string();
    }
    return dir;
}

struct DriverRun {
    int status;
    std::string output;
    nlohmann::json dump;
};

// Runs the real binary on a script, as scenario tests and outside checkers do.
DriverRun runDriver(const std::string& script, const std::string& extraArgs = "") {
    const std::string dir = testDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string scriptPath = dir + "/script.txt", dumpPath = dir + "/dump.json";
    std::ofstream(scriptPath) << script;
    const std::string cmd = std::string(MOFUTAMA_BINARY) + " --headless --data-dir " + dir + "/data --now 1700000000 " +
                            extraArgs + " --script " + scriptPath + " --dump " + dumpPath + " 2>&1";
    DriverRun r{};
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (p && std::fgets(buf, sizeof buf, p)) r.output += buf;
    const int raw = p ? pclose(p) : -1;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dumpPath);
    if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
    return r;
}

}  // namespace

TEST(Driver, EndingTheAppSavesTheTimeOfLeavingAndSkipsTheRest) {
    const DriverRun r = runDriver("wait 2\nback\nexpect scene \"nothing\"\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.dump["ended"], true);
    EXPECT_EQ(r.dump["store"]["saveTime"], 1700000002);
}

TEST(Driver, ExitStatusAndMessages) {
    struct Case {
        const char* script;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"expect scene \"TitleScene\"\n", 0, ""},
        {"# comment\n\nexpect store.4s3_5 1\n", 1, "expect failed (%s:3): store.4s3_5 = 0, want 1"},
        {"wait\n", 2, "%s:1: usage: wait SECONDS"},
        {"frobnicate 3\n", 2, "%s:1: unknown command 'frobnicate'"},
        {"rand 2\n", 2, "%s:1: rand: values are 0 to 1"},
        {"expect-count log.host 2\n", 0, ""},
        {"expect-missing nodes.5\nexpect-missing room\n", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const DriverRun r = runDriver(c.script);
        EXPECT_EQ(r.status, c.status) << r.output;
        if (*c.message) {
            char want[256];
            std::snprintf(want, sizeof want, c.message,
                          (testDir() + "/script.txt").c_str());
            EXPECT_NE(r.output.find(want), std::string::npos) << r.output;
        }
    }
}

TEST(Driver, BadArgumentsExitWithTwo) {
    for (const char* args : {"--frame-size 640", "--seed x", "--bogus"}) {
        const DriverRun r = runDriver("", args);
        EXPECT_EQ(r.status, 2) << args;
    }
}

TEST(DriverPaths, DottedPathsNegativeIndexesAndSelectors) {
    const auto state = nlohmann::json::parse(R"({
        "room": {"playState": 1, "catPos": [320.0, 500.0]},
        "nodes": [{"tag": 1, "image": "bg04.png"}, {"tag": 3, "x": 10}, {"tag": 3, "x": 20}, {"tag": null}],
        "log": {"ads": [{"op": "preload"}, {"op": "show"}]}
    })");
    EXPECT_EQ(*resolvePath(state, "room.playState"), 1);
    EXPECT_EQ(*resolvePath(state, "room.catPos.1"), 500.0);
    EXPECT_EQ(*resolvePath(state, "nodes.0.image"), "bg04.png");
    EXPECT_EQ(*resolvePath(state, "log.ads.-1.op"), "show");
    EXPECT_EQ(*resolvePath(state, "nodes[tag=3].x"), 10);
    EXPECT_EQ(resolveAll(state, "nodes[tag=3]")->size(), 2u);
    EXPECT_FALSE(resolvePath(state, "nodes.9"));
    EXPECT_FALSE(resolvePath(state, "nodes.-5"));
    EXPECT_FALSE(resolvePath(state, "room.nothing"));
    EXPECT_FALSE(resolvePath(state, "nodes[tag=3"));
    EXPECT_TRUE(jsonMatches(nlohmann::json(0.2f), nlohmann::json(0.2)));
    EXPECT_FALSE(jsonMatches(nlohmann::json(0.3), nlohmann::json(0.2)));
    EXPECT_TRUE(jsonMatches(*resolvePath(state, "room"), nlohmann::json::parse(R"({"playState": 1})")));
}

TEST(DriverScript, CommentsBlankLinesAndQuotedWords) {
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(parseScript("# head\n\ntap 1 2  # trailing\nexpect nodes.0.text \"a b # c\"\n", lines, error));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].words, (std::vector<std::string>{"tap", "1", "2"}));
    EXPECT_EQ(lines[1].words.back(), "\"a b # c\"");
    lines.clear();
    EXPECT_FALSE(parseScript("expect x \"open\n", lines, error));
    EXPECT_EQ(error, "1: unterminated string");
}
