/*
 * Checks how the words of a command line become settings or a refusal, without starting the game.
 * The tests are tables: each row's words go through readWords, which calls the real parser on a
 * fresh CommandLine, and the row then states either what must hold in the result or the exact
 * sentence of the error. The last test reads the help and usage texts for the spelling of options
 * and the width of lines.
 */
#include "app/command_line.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One parse with all it gave back: the verdict, the error sentence and the filled-in line.
struct Read {
    bool ok;
    std::string error;
    CommandLine line;
};

// Takes the words by value, so that putting the program's name in front leaves the table row as it
// was.
Read readWords(std::vector<const char*> words) {
    // The parser expects an argv, where word 0 is the program's name; the options start at word 1.
    words.insert(words.begin(), "mofutama");
    // Value-initialised, so each row starts from the defaults and nothing carries over from the
    // row before.
    Read r{};
    r.ok = readCommandLine(static_cast<int>(words.size()), words.data(), r.line, r.error);
    return r;
}

}  // namespace

TEST(CommandLine, GoodValuesLandWhereTheyBelong) {
    struct Case {
        std::vector<const char*> words;
        // A predicate rather than an expected CommandLine, so a row names just the fields its
        // words should set.
        std::function<bool(const CommandLine&)> holds;
    };
    // Several rows sit on the edge of a range: a side of 16384, 64 frames, the largest 64-bit
    // seed, and 2305843009213693952 (2 to the 61st) as the last accepted time. The refusals below
    // try the next value up for the side, the frames and the time.
    const Case cases[] = {
        {{"--frame-size", "640x960"},
         [](auto& l) { return l.runtime.frameSize.width == 640 && l.runtime.frameSize.height == 960; }},
        {{"--frame-size", "16384x1"},
         [](auto& l) { return l.runtime.frameSize.width == 16384 && l.runtime.frameSize.height == 1; }},
        {{"--seed", "-5"}, [](auto& l) { return l.runtime.seed == -5; }},
        {{"--seed", "9223372036854775807"}, [](auto& l) { return l.runtime.seed == 9223372036854775807L; }},
        {{"--now", "0"}, [](auto& l) { return l.runtime.now == 0; }},
        {{"--now", "+1700000000"}, [](auto& l) { return l.runtime.now == 1700000000; }},
        {{"--now", "2305843009213693952"}, [](auto& l) { return l.runtime.now == 2305843009213693952; }},
        {{"--frames", "64"}, [](auto& l) { return l.previewOptions.frames == 64; }},
        {{"--autoplay-hours", "0.5"}, [](auto& l) { return l.autoplayHours == 0.5; }},
        {{"--preview", "catButterWhite", "wave"},
         [](auto& l) {
             return l.preview && l.previewOptions.armature == "catButterWhite" && l.previewOptions.animation == "wave";
         }},
        {{"--data-dir", "d", "--assets", "a", "--config", "c"},
         [](auto& l) {
             return l.dataDirGiven && l.runtime.dataDir == "d" && l.runtime.assetsDir == "a" &&
                    l.runtime.configFile == "c";
         }},
        {{"--headless", "--script", "-", "--dump", "out.json", "--run-all"},
         [](auto& l) { return l.headless && l.script == "-" && l.dumpFile == "out.json" && l.runAll; }},
        {{"--autoplay", "--shots", "s", "--verbose"},
         [](auto& l) { return l.autoplay && l.shotsDir == "s" && l.verbose; }},
        {{"--export", "-", "--code"}, [](auto& l) { return l.exportFile == "-" && l.code; }},
        {{"--import", "cat.json", "--import-code", "MOFU1.x", "--import-undo"},
         [](auto& l) { return l.importFile == "cat.json" && l.importCode == "MOFU1.x" && l.importUndo; }},
        {{"-h"}, [](auto& l) { return l.help; }},
        // What follows --help or --version is not read.
        {{"--help", "--bogus"}, [](auto& l) { return l.help; }},
        {{"--version", "--frame-size", "0x0"}, [](auto& l) { return l.version; }},
    };
    for (const Case& c : cases) {
        // The std::string in the middle makes this a string concatenation, as two char pointers
        // can't be added. Rows of one word, such as -h, have no words[1] to show.
        SCOPED_TRACE(c.words[0] + std::string(" ") + (c.words.size() > 1 ? c.words[1] : ""));
        const Read r = readWords(c.words);
        // Stops the test at a refused row, so that the predicate is not asked about a line the
        // parser gave up on.
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(c.holds(r.line));
    }
}

// Every refusal is one sentence naming the option; no number wraps.
TEST(CommandLine, BadValuesAreRefusedWithASentence) {
    struct Case {
        std::vector<const char*> words;
        const char* error;
    };
    // The huge numbers are chosen to look valid if cut to fewer bits: 4294967936 is 2 to the 32nd
    // plus 640, 18446744073709552752 is 2 to the 64th plus 1136, and 4294967297 frames would
    // become 1. A side that is a number out of range gets a different sentence from a size that is
    // not in the WxH form.
    const Case cases[] = {
        {{"--frame-size", "4294967936x1136"}, "--frame-size 4294967936x1136: each side is 1 to 16384 pixels"},
        {{"--frame-size", "640x18446744073709552752"},
         "--frame-size 640x18446744073709552752: each side is 1 to 16384 pixels"},
        {{"--frame-size", "16385x1136"}, "--frame-size 16385x1136: each side is 1 to 16384 pixels"},
        {{"--frame-size", "0x1136"}, "--frame-size 0x1136: each side is 1 to 16384 pixels"},
        {{"--frame-size", "640"}, "--frame-size needs WxH, e.g. 640x1136"},
        {{"--frame-size", "640x1136x"}, "--frame-size needs WxH, e.g. 640x1136"},
        {{"--frame-size", "-640x1136"}, "--frame-size needs WxH, e.g. 640x1136"},
        {{"--frame-size", " 640x1136"}, "--frame-size needs WxH, e.g. 640x1136"},
        {{"--frame-size"}, "--frame-size needs WxH, e.g. 640x1136"},
        {{"--seed", "x"}, "--seed needs an integer"},
        {{"--seed", "99999999999999999999"}, "--seed needs an integer"},
        {{"--seed", "++1"}, "--seed needs an integer"},
        {{"--now", "-1"}, "--now needs seconds since the epoch"},
        {{"--now", "1.5"}, "--now needs seconds since the epoch"},
        {{"--now", "2305843009213693953"}, "--now 2305843009213693953 is beyond any date the clock can keep"},
        {{"--now", "99999999999999999999999"}, "--now 99999999999999999999999 is beyond any date the clock can keep"},
        {{"--frames", "0"}, "--frames needs 1 to 64"},
        {{"--frames", "65"}, "--frames needs 1 to 64"},
        {{"--frames", "4294967297"}, "--frames needs 1 to 64"},
        {{"--autoplay-hours", "0"}, "--autoplay-hours needs a positive number of hours"},
        {{"--autoplay-hours", "nan"}, "--autoplay-hours needs a positive number of hours"},
        {{"--autoplay-hours", "inf"}, "--autoplay-hours needs a positive number of hours"},
        {{"--autoplay-hours", "100001"}, "--autoplay-hours needs a positive number of hours"},
        {{"--autoplay-hours", "2h"}, "--autoplay-hours needs a positive number of hours"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--dump", ""}, "--dump needs a value"},
        {{"--shots", ""}, "--shots needs a folder"},
        {{"--preview", "catButterWhite"}, "--preview needs an armature and an animation"},
        {{"--export"}, "--export needs a file (- for standard output)"},
        {{"--import-code", ""}, "--import-code needs a save code"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--headless", "-x"}, "unknown option -x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const Read r = readWords(c.words);
        EXPECT_FALSE(r.ok);
        // Compares the whole sentence, so rewording a message in the parser means changing its row
        // here too.
        EXPECT_EQ(r.error, c.error);
    }
}

// The help and the synopsis are written from the table: each option has its line.
TEST(CommandLine, HelpAndUsageListEveryOption) {
    const std::string help = helpText(), usage = usageText();
    // The blanks are part of the match: two spaces open an option's line and one follows its
    // value. The preview option is matched up to a line break, so its explanation has to begin on
    // a line of its own.
    for (const char* spelled : {"  --data-dir DIR ", "  --frame-size WxH ", "  --help, -h ", "  --script FILE|- ",
                                "  --preview ARMATURE ANIMATION\n", "  --frames N "})
        EXPECT_NE(help.find(spelled), std::string::npos) << spelled;
    for (const char* spelled : {"[--headless]", "[--frame-size WxH]", "[--autoplay-hours H]", "--preview ARMATURE"})
        EXPECT_NE(usage.find(spelled), std::string::npos) << spelled;
    for (std::size_t at = 0, next; at < help.size(); at = next + 1) {
        next = help.find('\n', at);
        // The difference leaves out the line break itself: a line of 80 characters passes and one
        // of 81 fails.
        EXPECT_LE(next - at, 80u) << help.substr(at, next - at);
    }
}
