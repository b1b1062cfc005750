/*
 * Tests the scripted, headless way of running the game, mostly from outside: a script is written
 * to a scratch folder, the real binary is run on it, and the exit status, the output and the JSON
 * dump are examined. A status of 0 means the script passed, 1 that an expectation failed, and 2
 * that the arguments or the script were refused. Two tests call the path and script parsers
 * directly. Many cases also check that a refused start leaves no save behind.
 */
#include "app/driver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/command.h"
#include "tests/support/files.h"

namespace {

// CTest runs tests in parallel processes: one directory each, the same
// for every run within one test.
std::string testDir() {
    static std::string test, dir;
    const std::string current = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A new test name brings a new folder; further calls within the same test get the same path,
    // so a test can find the files that runDriver left.
    if (current != test) {
        test = current;
        dir = testfiles::scratchDirUntilExit("driver").string();
    }
    return dir;
}

// The dump stays null when the run wrote none, which is how a test can tell that a script never
// ran.
struct DriverRun : testcommand::Result {
    nlohmann::json dump;
};

// Runs the real binary on a script, as scenario tests and outside checkers do.
DriverRun runDriver(const std::string& script, const std::string& extraArgs = "") {
    const std::string dir = testDir();
    // Wiped before each run, so a save or a dump from the run before can't pass for this one's.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string scriptPath = dir + "/script.txt", dumpPath = dir + "/dump.json";
    std::ofstream(scriptPath) << script;
    // The clock starts at a fixed second, which lets a test name exact times. Error messages are
    // merged into the output.
    const std::string cmd = std::string(MOFUTAMA_BINARY) + " --headless --data-dir " + dir + "/data --now 1700000000 " +
                            extraArgs + " --script " + scriptPath + " --dump " + dumpPath + " 2>&1";
    DriverRun r{testcommand::run(cmd), {}};
    std::ifstream in(dumpPath);
    // With exceptions off, a broken dump becomes a discarded value instead of throwing in the
    // middle of a test.
    if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
    return r;
}

}  // namespace

TEST(Driver, EndingTheAppSavesTheTimeOfLeavingAndSkipsTheRest) {
    // The last line would fail with status 1 if it ran, so status 0 shows that it was skipped. The
    // saved time is the starting clock plus the two seconds waited.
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
            // The folder is known only at run time, so the path is filled in here. A result longer
            // than the buffer is cut, and the search then looks for the part that fits.
            std::snprintf(want, sizeof want, c.message, (testDir() + "/script.txt").c_str());
            EXPECT_NE(r.output.find(want), std::string::npos) << r.output;
        }
    }
}

TEST(Driver, BadArgumentsExitWithTwo) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The messages are matched as part of the output, because the usage text follows the error;
    // the first row checks that too.
    const Case cases[] = {
        {"--frame-size 640", "mofutama: --frame-size needs WxH, e.g. 640x1136\nusage: mofutama "},
        {"--frame-size 4294967936x1136", "mofutama: --frame-size 4294967936x1136: each side is 1 to 16384 pixels\n"},
        {"--seed x", "mofutama: --seed needs an integer\n"},
        {"--bogus", "mofutama: unknown option --bogus\n"},
    };
    for (const Case& c : cases) {
        const DriverRun r = runDriver("", c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // Arguments have to be judged before the data folder is created.
        EXPECT_FALSE(std::filesystem::exists(testDir() + "/data")) << "a refused start made a save";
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
    // A negative index counts from the end, so -1 is the second of the two entries. With four
    // nodes, -5 below falls off the front and finds nothing.
    EXPECT_EQ(*resolvePath(state, "log.ads.-1.op"), "show");
    // A selector can match several nodes: resolvePath goes on with the first, whose x is 10, while
    // resolveAll returns both.
    EXPECT_EQ(*resolvePath(state, "nodes[tag=3].x"), 10);
    EXPECT_EQ(resolveAll(state, "nodes[tag=3]")->size(), 2u);
    EXPECT_FALSE(resolvePath(state, "nodes.9"));
    EXPECT_FALSE(resolvePath(state, "nodes.-5"));
    EXPECT_FALSE(resolvePath(state, "room.nothing"));
    EXPECT_FALSE(resolvePath(state, "nodes[tag=3"));
    // 0.2f widened to a double is not exactly 0.2, so numbers are compared with some tolerance;
    // 0.3 is still too far off.
    EXPECT_TRUE(jsonMatches(nlohmann::json(0.2f), nlohmann::json(0.2)));
    EXPECT_FALSE(jsonMatches(nlohmann::json(0.3), nlohmann::json(0.2)));
    // An object matches when the wanted keys do: the room also has a catPos, which is ignored.
    EXPECT_TRUE(jsonMatches(*resolvePath(state, "room"), nlohmann::json::parse(R"({"playState": 1})")));
}

TEST(DriverScript, CommentsBlankLinesAndQuotedWords) {
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(parseScript("# head\n\ntap 1 2  # trailing\nexpect nodes.0.text \"a b # c\"\n", lines, error));
    ASSERT_EQ(lines.size(), 2u);
    // Numbers are those of the source text, so the first kept line is 3, after a comment and a
    // blank.
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].words, (std::vector<std::string>{"tap", "1", "2"}));
    // The quotes stay on the word, and a # between them does not start a comment.
    EXPECT_EQ(lines[1].words.back(), "\"a b # c\"");
    lines.clear();
    EXPECT_FALSE(parseScript("expect x \"open\n", lines, error));
    EXPECT_EQ(error, "1: unterminated string");
}

namespace {

testcommand::Result runCommand(const std::string& command) { return testcommand::run(command + " 2>&1"); }

// Counts line breaks, so an unfinished last line would not be included.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

// What cannot start well is said in one line, exit 2, before any save is made.
TEST(Driver, ClearRefusalsAtStart) {
    const std::string dir = testDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/empty");
    // A folder with a file's name, to be passed as the config.
    std::filesystem::create_directories(dir + "/folder.json");
    std::ofstream(dir + "/wrong.json") << R"({"appKey": 7, "iosLink": "https://example.invalid/ios"})";
    std::ofstream(dir + "/script.txt") << "wait 1\n";
    // Leaves out the data folder, so that the HOME and XDG_DATA_HOME cases make the game look for
    // one itself; the other cases append it.
    const std::string game =
        std::string(MOFUTAMA_BINARY) + " --headless --now 1700000000 --script " + dir + "/script.txt";
    const std::string data = " --data-dir " + dir + "/data";
    struct Case {
        const char* name;
        std::string command;
        const char* message;
    };
    const Case cases[] = {
        {"--config missing", game + data + " --config " + dir + "/missing.json", "--config: "},
        {"--config wrong-typed", game + data + " --config " + dir + "/wrong.json", "\"appKey\" must be a string"},
        {"--config a folder", game + data + " --config " + dir + "/folder.json", "is a folder"},
        {"--assets missing", game + data + " --assets " + dir + "/nowhere", "no asset folder at"},
        {"--assets empty", game + data + " --assets " + dir + "/empty", "is empty"},
        {"no HOME", "env -u HOME -u XDG_DATA_HOME " + game, "no data folder"},
        {"HOME relative", "env -u XDG_DATA_HOME HOME=here " + game, "no data folder"},
        {"XDG and HOME relative", "env XDG_DATA_HOME=there HOME=here " + game, "no data folder"},
        {"--now beyond the clock", game + data + " --now 9223372036854775807", "beyond any date"},
    };
    // Run from inside the scratch folder, so that a relative HOME taken at its word would show up
    // there as one of the stray names checked below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testcommand::Result r = runCommand("cd " + dir + " && " + c.command);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir + "/data")) << "a refused start made a save";
        for (const char* stray : {"here", "there", "mofutama-data"})
            EXPECT_FALSE(std::filesystem::exists(dir + "/" + stray)) << "a save beside the current folder";
        // (A bad option is told with the usage after it.)
        if (std::string(c.name).rfind("--now", 0) != 0) {
            // An exact count, so a refusal followed by further messages fails as well.
            EXPECT_EQ(lineCount(r.output), 1) << r.output;
        }
    }
    // A relative XDG_DATA_HOME is ignored: the save goes under HOME.
    const testcommand::Result r = runCommand("cd " + dir + " && env XDG_DATA_HOME=there HOME=" + dir + "/home " + game);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/home/.local/share/mofutama/settings.json"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/there"));
    std::filesystem::remove_all(dir);
}

// A script is checked whole before its first line runs: every refusal is
// FILE:LINE, exit 2, and the save is never touched.
TEST(Driver, ScriptsAreCheckedBeforeTheyRun) {
    const std::string nested = [] {
        std::string s;
        for (int i = 0; i < 17; ++i) s += "repeat 2\n";
        s += "wait 1\n";
        for (int i = 0; i < 17; ++i) s += "end\n";
        return s;
    }();
    struct Case {
        std::string script;
        const char* where;  // ":LINE: message"
    };
    // Limits are tried one step over, or by multiplying. Ten years are 3650 days, or 315360000
    // seconds, so a wait of 315360001 is too long, and so are 1000 rounds of 400000 seconds. A
    // repeat of 1000000 around one of 1000 would run its tap a thousand million times. The row
    // with the NUL gives its length, as the string would otherwise end there.
    const Case cases[] = {
        {"store nMaru 5\nwait 1\nwiat 1\n", ":3: unknown command 'wiat'"},
        {"store nMaru 5\nexpect x\n", ":2: usage: expect PATH VALUE"},
        {std::string("wait 1\nwa\0it 1\n", 14), ":2: a NUL byte"},
        {"expect x \"" + std::string(70000, 'a') + "\"\n", ":1: line longer than"},
        {"wait 315360001\n", ":1: wait: more than ten simulated years"},
        {"frames 99999999999\n", ":1: frames: more than ten simulated years"},
        {"away 1e300\n", ":1: away: more than ten simulated years"},
        {"repeat 1000001\nend\n", ":1: repeat: more than 1000000 times"},
        {nested, ":17: repeat: blocks nested more than 16 deep"},
        {"expect x " + std::string(40, '[') + std::string(40, ']') + "\n", ":1: expected value nested too deep"},
        {"repeat 1000000\nrepeat 1000\ntap 1 1\nend\nend\n", ":3: the script would run more than 100000000 lines"},
        {"repeat 1000\nwait 400000\nend\n", ":2: the script would play more than ten simulated years"},
        {"clock +9223372036854775807\n", ":1: clock: +9223372036854775807 is beyond any date"},
        {"clock =2305843009213693953\n", ":1: clock: =2305843009213693953 is beyond any date"},
        {"clock x5\n", ":1: usage: clock +S | -S | =EPOCH"},
        {"repeat 2\ntap 1 1\n", ":1: repeat without end"},
        {"end\n", ":1: end without repeat"},
        {"background now\n", ":1: usage: background"},
        {"wallet 2147483648\n", ":1: usage: wallet N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const DriverRun r = runDriver(c.script);
        EXPECT_EQ(r.status, 2) << r.output;
        // Shows only the start of the output, as one of the scripts has a line of over 70000
        // characters.
        EXPECT_NE(r.output.find(testDir() + "/script.txt" + c.where), std::string::npos) << r.output.substr(0, 500);
        EXPECT_FALSE(std::filesystem::exists(testDir() + "/data/settings.json")) << "the save was touched";
        EXPECT_TRUE(r.dump.is_null()) << "the script ran";
    }
    // A folder is no script.
    const testcommand::Result folder = runCommand(std::string(MOFUTAMA_BINARY) + " --headless --data-dir " + testDir() +
                                                  "/data --script " + testDir());
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.output.find("is a folder"), std::string::npos) << folder.output;
}

// The clock's edge is reached only by arithmetic while the script runs:
// refused there, with the line, and nothing wraps.
TEST(Driver, ClockMovesPastItsLimitAreRefusedWhereTheyHappen) {
    // Each line is in range by itself, so the check before the run lets the script through. Only
    // the running clock shows that the last step goes too far.
    const DriverRun r = runDriver("clock =2305843009213693952\nwait 1\nclock +1\n");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(testDir() + "/script.txt:3: clock: +1 would pass any date"), std::string::npos) << r.output;
    // Unlike a script refused beforehand, this one did run, so there is a dump to read the clock
    // from.
    EXPECT_GT(r.dump["now"].get<long long>(), 0) << "the clock wrapped";
}
