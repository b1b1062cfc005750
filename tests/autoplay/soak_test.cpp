// An hour of simulated play through the real binary: every invariant holds,
// the player got somewhere, and the same seed plays the same game.
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/command.h"
#include "tests/support/files.h"

namespace {

using SoakRun = testcommand::Result;

SoakRun autoplay(const std::string& name, const std::string& args) {
    const testfiles::ScratchDir dir(name);
    return testcommand::run(std::string(MOFUTAMA_BINARY) + " --headless --autoplay --data-dir " + dir.str() + " " +
                            args + " 2>&1");
}

// The summary without its line of real time, which differs between runs.
std::string played(const std::string& output) {
    std::istringstream in(output);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.find("real time") == std::string::npos) kept += line + "\n";
    return kept;
}

long figure(const std::string& output, const std::string& label) {
    const auto at = output.find(label);
    return at == std::string::npos ? -1 : std::stol(output.substr(at + label.size()));
}

TEST(Soak, AnHourOfPlayKeepsEveryInvariant) {
    const SoakRun run = autoplay("hour", "--seed 5 --autoplay-hours 1");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("every invariant held"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("simulated hours: 1.00 played"), std::string::npos) << run.output;
    // An hour is enough for a person to see tricks, level up and leave the room.
    EXPECT_GT(figure(run.output, "transformations: "), 5) << run.output;
    EXPECT_GT(figure(run.output, "distinct tricks seen: "), 3) << run.output;
    EXPECT_GT(figure(run.output, "level: "), 1) << run.output;
    EXPECT_GT(figure(run.output, "restarts: "), 0) << run.output;
    EXPECT_GT(figure(run.output, "invariant checks run: "), 1000) << run.output;
}

TEST(Soak, SameSeedPlaysTheSameGame) {
    // The dump at the end shows the whole game state, not only the summary's figures.
    const testfiles::ScratchDir dumps("seed_dumps");
    const auto dumpOf = [&](const char* run) { return (dumps.path() / (std::string(run) + ".json")).string(); };
    const SoakRun a = autoplay("seed_a", "--seed 11 --autoplay-hours 0.3 --dump " + dumpOf("a"));
    const SoakRun b = autoplay("seed_b", "--seed 11 --autoplay-hours 0.3 --dump " + dumpOf("b"));
    const SoakRun c = autoplay("seed_c", "--seed 12 --autoplay-hours 0.3 --dump " + dumpOf("c"));
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    ASSERT_EQ(c.status, 0) << c.output;
    EXPECT_EQ(played(a.output), played(b.output));
    EXPECT_NE(played(a.output), played(c.output));
    const std::string dumpA = testfiles::slurp(dumpOf("a"));
    EXPECT_NE(dumpA.find("\"scene\""), std::string::npos) << dumpA.substr(0, 200);
    EXPECT_EQ(dumpA, testfiles::slurp(dumpOf("b")));
    EXPECT_NE(dumpA, testfiles::slurp(dumpOf("c")));
}

TEST(Soak, AnUnwritableDumpIsAFailure) {
    const testfiles::ScratchDir dir("dump_dir");
    const SoakRun run = autoplay("unwritable_dump", "--seed 1 --autoplay-hours 0.01 --dump " + dir.str());
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("cannot write"), std::string::npos) << run.output;
}

TEST(Soak, BadHoursAreRefused) {
    for (const char* hours : {"0", "-1", "lots", "1e9"}) {
        SCOPED_TRACE(hours);
        const SoakRun run = autoplay("bad_hours", std::string("--autoplay-hours ") + hours);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("--autoplay-hours"), std::string::npos) << run.output;
    }
}

}  // namespace
