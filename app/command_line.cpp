/*
 * Turns the program's arguments into a CommandLine and builds the usage and help texts, all from
 * one table of options. For each argument the parser finds its row, makes sure enough words follow
 * and passes them to the row's reader, which either stores the value or returns a sentence
 * refusing it. The first refusal ends the parse, and what earlier options stored stays in place.
 * The two texts walk the same table by section, so a new row is parsed and documented at once.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "engine/clock.h"

namespace {

// Each value needs a row in kSections: helpText prints options by walking those rows, so an option
// in a section without one would be left out of the help.
enum class Section { Main, Headless, Autoplay, Preview, Saves };

// Declared ahead because Reader takes an Option and Option holds a Reader.
struct Option;
// Takes the option's values; a sentence when they are refused.
using Reader = std::optional<std::string> (*)(const Option&, std::span<const char* const>, CommandLine&);

// A reader may index only as many words as the values field promises, since the parser hands over
// exactly that number. A row that takes words also needs its needs text, as a refusal builds a
// string from it; flags never get that far and leave it null.
struct Option {
    const char* name;
    const char* alias;     // or nullptr
    const char* argument;  // the value's name in the help; nullptr for a flag
    int values;            // how many words follow the option
    const char* needs;     // "--NAME needs ..." when a value is missing or bad
    Section section;
    const char* help;  // lines after the first are indented under it
    Reader read;
};

// Builds the refusal from the row, such as "--frames needs 1 to 64".
std::string needs(const Option& o) { return std::string(o.name) + " needs " + o.needs; }

// Whole decimal integers within [lo, hi]; a leading '+' is taken. Too large
// is told apart from not a number, so that nothing wraps.
enum class Number { Ok, Bad, Below, Above };
template <class T>
Number readInteger(std::string_view s, T lo, T hi, T& out) {
    // std::from_chars does not accept a plus sign, so one is removed here. A second one is
    // refused, so "+5" is 5 and "++5" is bad.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return Number::Bad;
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Tested before the error code, because from_chars moves past all the digits even when the
    // number is too large. So "12x" is bad, while a long row of digits goes on to the range test
    // below.
    if (end != s.data() + s.size()) return Number::Bad;
    if (ec == std::errc::result_out_of_range) return s.front() == '-' ? Number::Below : Number::Above;
    if (ec != std::errc()) return Number::Bad;
    if (value < lo) return Number::Below;
    if (value > hi) return Number::Above;
    // Written only on success; on any other result the caller's variable keeps what it held.
    out = value;
    return Number::Ok;
}

// Refuses an empty word, as from an unset shell variable in quotes. A lone "-" is kept as text,
// for the options that use it for a standard stream.
std::optional<std::string> readText(const Option& o, std::span<const char* const> v, std::string& out) {
    if (!*v[0]) return needs(o);
    out = v[0];
    return std::nullopt;
}

// "WxH", each side 1 to 16384.
std::optional<std::string> readFrameSize(const Option& o, std::span<const char* const> v, CommandLine& line) {
    // Split at the first x: "640x1136" gives 640 and 1136, while in "640x480x2" the second part is
    // "480x2" and is refused as no number.
    const std::string_view s = v[0];
    const auto x = s.find('x');
    if (x == std::string_view::npos) return needs(o);
    constexpr unsigned kSide = 16384;
    unsigned w = 0, h = 0;
    const Number nw = readInteger(s.substr(0, x), 1u, kSide, w), nh = readInteger(s.substr(x + 1), 1u, kSide, h);
    // A part that is not a number is reported before one out of range, so "0xabc" gets the general
    // sentence and "0x5" the one about pixels. A minus sign is no number here, as the sides are
    // unsigned.
    if (nw == Number::Bad || nh == Number::Bad) return needs(o);
    if (nw != Number::Ok || nh != Number::Ok)
        return std::string(o.name) + " " + v[0] + ": each side is 1 to " + std::to_string(kSide) + " pixels";
    line.runtime.frameSize = {static_cast<float>(w), static_cast<float>(h)};
    return std::nullopt;
}

// Only a time that is too large gets a sentence of its own; a negative one is answered like a word
// that is no number. The field stays unset unless the value is good.
std::optional<std::string> readNow(const Option& o, std::span<const char* const> v, CommandLine& line) {
    std::int64_t n = 0;
    switch (readInteger<std::int64_t>(v[0], 0, engine::kClockLimit, n)) {
    case Number::Ok: line.runtime.now = n; return std::nullopt;
    case Number::Above: return std::string(o.name) + " " + v[0] + " is beyond any date the clock can keep";
    default: return needs(o);
    }
}

// The limits are those of long itself, so a refusal means either not a number or one that does not
// fit. Negative seeds are taken.
std::optional<std::string> readSeed(const Option& o, std::span<const char* const> v, CommandLine& line) {
    long n = 0;
    if (readInteger(v[0], std::numeric_limits<long>::min(), std::numeric_limits<long>::max(), n) != Number::Ok)
        return needs(o);
    line.runtime.seed = n;
    return std::nullopt;
}

// Reads straight into the option's field, which is untouched on refusal, so the default survives.
std::optional<std::string> readFrames(const Option& o, std::span<const char* const> v, CommandLine& line) {
    if (readInteger(v[0], 1, 64, line.previewOptions.frames) != Number::Ok) return needs(o);
    return std::nullopt;
}

std::optional<std::string> readHours(const Option& o, std::span<const char* const> v, CommandLine& line) {
    char* end = nullptr;
    const double h = std::strtod(v[0], &end);
    // An empty word leaves end at its terminator and would pass the second test, hence the first.
    // "1.5h" stops at the h and is refused. Writing !(h > 0) also refuses NaN, which fails every
    // comparison, and the upper bound refuses infinity.
    if (!*v[0] || *end || !(h > 0) || h > 100000) return needs(o);
    line.autoplayHours = h;
    return std::nullopt;
}

// The table. Order is the order of `--help`.
const Option kOptions[] = {
    {"--data-dir", nullptr, "DIR", 1, "a value", Section::Main,
     "settings and wallet (default $XDG_DATA_HOME/mofutama,\n"
     "else ~/.local/share/mofutama)",
     [](const Option& o, std::span<const char* const> v, CommandLine& l) {
         // Marks that the folder was named on the command line, which the path alone does not tell
         // apart from a default.
         l.dataDirGiven = true;
         return readText(o, v, l.runtime.dataDir);
     }},
    {"--assets", nullptr, "DIR", 1, "a value", Section::Main,
     "the pictures, sounds and animations (default: the\n"
     "installed ones, ../share/mofutama/assets beside the\n"
     "binary, else those of the build or source folder)",
     [](const Option& o, std::span<const char* const> v, CommandLine& l) {
         return readText(o, v, l.runtime.assetsDir);
     }},
    {"--config", nullptr, "FILE", 1, "a value", Section::Main,
     "deployment values (default\n"
     "$XDG_CONFIG_HOME/mofutama/deploy.json)",
     [](const Option& o, std::span<const char* const> v, CommandLine& l) {
         return readText(o, v, l.runtime.configFile);
     }},
    {"--frame-size", nullptr, "WxH", 1, "WxH, e.g. 640x1136", Section::Main,
     "the screen the game lays out for (default 640x1136;\n"
     "heights 960, 1024 and 2048 select the short layout)",
     readFrameSize},
    {"--verbose", nullptr, nullptr, 0, nullptr, Section::Main, "informational log lines too",
     [](const Option&, std::span<const char* const>, CommandLine& l) -> std::optional<std::string> {
         // The flag readers spell out their return type, because a bare nullopt would be deduced
         // as std::nullopt_t and the lambda would not convert to Reader.
         l.verbose = true;
         return std::nullopt;
     }},
    {"--help", "-h", nullptr, 0, nullptr, Section::Main, "this text",
     [](const Option&, std::span<const char* const>, CommandLine& l) -> std::optional<std::string> {
         l.help = true;
         return std::nullopt;
     }},
    {"--version", nullptr, nullptr, 0, nullptr, Section::Main, "the version, then exit",
     [](const Option&, std::span<const char* const>, CommandLine& l) -> std::optional<std::string> {
         l.version = true;
         return std::nullopt;
     }},

    {"--headless", nullptr, nullptr, 0, nullptr, Section::Headless,
     "run a script of driver commands instead of a window",
     [](const Option&, std::span<const char* const>, CommandLine& l) -> std::optional<std::string> {
         l.headless = true;
         return std::nullopt;
     }},
    {"--script", nullptr, "FILE|-", 1, "a value", Section::Headless,
     "the commands, one a line (- reads standard input)",
     [](const Option& o, std::span<const char* const> v, CommandLine& l) { return readText(o, v, l.script); }},
    {"--dump", nullptr, "FILE", 1, "a value", Section::Headless, "the state as JSON at the end (also of an autoplay)",
     [](const Option& o, std::span<const char* const> v, CommandLine& l) { return readText(o, v, l.dumpFile); }},
    {"--seed", nullptr, "N", 1, "an integer", Section::Headless, "fix the game's random draws", readSeed},
    {"--now", nullptr, "EPOCH", 1, "seconds since the epoch", Section::Headless,
     "wall clock at launch, then moving with the frames", readNow},
    {"--run-all", nullptr, nullptr, 0, nullptr, Section::Headless,
     "the game ending before the script's last line is a\n"
     "failure, not the end of the run",
     [](const Option&, std::span<const char* const>, CommandLine& l) -> std::optional<std::string> {
         l.runAll = true;
         return std::nullopt;
     }},

    {"--autoplay", nullptr, nullptr, 0, nullptr, Section::Autoplay,
     "play in simulated time; exit 1 naming a broken rule",
     [](const Option&, std::span<const char* const>, CommandLine& l) -> std::optional<std::string> {
         l.autoplay = true;
         return std::nullopt;
     }},
    {"--autoplay-hours", nullptr, "H", 1, "a positive number of hours", Section::Autoplay, "hours of play (default 1)",
     readHours},
    {"--shots", nullptr, "DIR", 1, "a folder", Section::Autoplay,
     "a screenshot of each new kind of moment (with\n"
     "--preview: where its pictures go)",
     [](const Option& o, std::span<const char* const> v, CommandLine& l) { return readText(o, v, l.shotsDir); }},

    {"--preview", nullptr, "ARMATURE ANIMATION", 2, "an armature and an animation", Section::Preview,
     "evenly spaced frames side by side, and each frame,\n"
     "as PNG files in the --shots folder",
     [](const Option&, std::span<const char* const> v, CommandLine& l) -> std::optional<std::string> {
         // Takes two words, which the values field of 2 guarantees. They are stored unchecked, so
         // an empty or unknown name is not refused here.
         l.preview = true;
         l.previewOptions.armature = v[0];
         l.previewOptions.animation = v[1];
         return std::nullopt;
     }},
    {"--frames", nullptr, "N", 1, "1 to 64", Section::Preview, "how many frames (default 8)", readFrames},

    {"--export", nullptr, "FILE|-", 1, "a file (- for standard output)", Section::Saves,
     "the save of the data folder as one document (- writes\n"
     "it to standard output); nothing in the folder changes",
     [](const Option& o, std::span<const char* const> v, CommandLine& l) { return readText(o, v, l.exportFile); }},
    {"--code", nullptr, nullptr, 0, nullptr, Section::Saves, "with --export: the text code instead, to copy and paste",
     [](const Option&, std::span<const char* const>, CommandLine& l) -> std::optional<std::string> {
         l.code = true;
         return std::nullopt;
     }},
    {"--import", nullptr, "FILE|-", 1, "a file (- for standard input)", Section::Saves,
     "replace the folder's save with the one in FILE (a\n"
     "document or a code); the one replaced is kept as\n"
     "before-import.json beside it",
     [](const Option& o, std::span<const char* const> v, CommandLine& l) { return readText(o, v, l.importFile); }},
    {"--import-code", nullptr, "CODE", 1, "a save code", Section::Saves, "the same, from a text code",
     [](const Option& o, std::span<const char* const> v, CommandLine& l) { return readText(o, v, l.importCode); }},
    {"--import-undo", nullptr, nullptr, 0, nullptr, Section::Saves,
     "put back the save the last import replaced (a second\n"
     "undo takes the import back in)",
     [](const Option&, std::span<const char* const>, CommandLine& l) -> std::optional<std::string> {
         l.importUndo = true;
         return std::nullopt;
     }},
};

// A section with a synopsis gets its own usage line, and usageText leaves its options out of the
// bracketed list.
struct SectionText {
    Section section;
    const char* heading;
    const char* synopsis;  // a usage line of its own, or nullptr when part of the game's
};

// The order here is the order of the headings in the help. The first row also serves as the
// fallback in sectionOf.
const SectionText kSections[] = {
    {Section::Main, "Options:", nullptr},
    {Section::Headless, "Headless (no window, no sound, simulated time):", nullptr},
    {Section::Autoplay, "Autoplay (headless, a seeded player checking the game's rules as it plays):", nullptr},
    {Section::Preview, "Preview (contact sheets of an animation, for whoever animates):",
     "--preview ARMATURE ANIMATION --shots DIR [--frames N] [--assets DIR]"},
    {Section::Saves, "Saves (one document, to carry a cat between the browser and here):",
     "--export FILE|- [--code] | --import FILE|- | --import-code CODE | --import-undo"},
};

// Matches whole words only, so "--seed=5" and shortened names are unknown; the value has to be a
// separate word.
const Option* findOption(std::string_view word) {
    for (const Option& o : kOptions)
        if (word == o.name || (o.alias && word == o.alias)) return &o;
    return nullptr;
}

const SectionText& sectionOf(const Option& o) {
    for (const SectionText& s : kSections)
        if (s.section == o.section) return s;
    return kSections[0];
}

// The form shown in the help, such as "--help, -h" or "--preview ARMATURE ANIMATION".
std::string spelled(const Option& o) {
    std::string s = o.name;
    if (o.alias) s += std::string(", ") + o.alias;
    if (o.argument) s += std::string(" ") + o.argument;
    return s;
}

}  // namespace

// Returns false with a sentence in error, or true with line filled in. An option given twice is
// read twice, and for those that take a value the later one wins.
bool readCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const Option* o = findOption(argv[i]);
        if (!o) {
            error = std::string("unknown option ") + argv[i];
            return false;
        }
        // Counts the words left after the option. With "--preview walk" alone there is 1 left and
        // 2 are needed, so it is refused before any reader could index past the end.
        if (argc - 1 - i < o->values) {
            error = needs(*o);
            return false;
        }
        // The words are taken whatever they look like, which is what lets "-" and a negative seed
        // through. It also means that "--script --dump" reads "--dump" as the script's name.
        const std::span<const char* const> values(argv + i + 1, static_cast<std::size_t>(o->values));
        // Skips the values, and the loop's own step then lands on the next option.
        i += o->values;
        if (auto refused = o->read(*o, values, line)) {
            error = std::move(*refused);
            return false;
        }
        // What follows them is not looked at, as ever.
        if (line.help || line.version) return true;
    }
    return true;
}

std::string usageText() {
    constexpr std::size_t kWidth = 100;
    // The usage prefix is 16 characters, and continuation lines are indented by the same width so
    // that the options line up.
    const std::string first = "usage: mofutama ", indent(first.size(), ' ');
    std::string text = first, row;
    for (const Option& o : kOptions) {
        // These options appear in their section's synopsis, added after the list.
        if (sectionOf(o).synopsis) continue;
        const std::string item = std::string("[") + o.name + (o.argument ? std::string(" ") + o.argument : "") + "]";
        // The 1 is the space before the item. With a prefix of 16, a row holds up to 84
        // characters. The test for an empty row keeps an overlong item from leaving a blank line
        // before it.
        if (!row.empty() && first.size() + row.size() + 1 + item.size() > kWidth) {
            text += row + "\n" + indent;
            row.clear();
        }
        row += (row.empty() ? "" : " ") + item;
    }
    // The last row is still pending when the loop ends, since rows are written out only when the
    // next item does not fit.
    text += row + "\n";
    // The seven spaces in front match the width of "usage: ", so the program's name lines up with
    // the first line.
    for (const SectionText& s : kSections)
        if (s.synopsis) text += "       mofutama " + std::string(s.synopsis) + "\n";
    return text;
}

// The opening and the exit codes are fixed text and must be kept in step with the program by hand;
// the options between them come from the table.
std::string helpText() {
    constexpr std::size_t kColumn = 25;
    std::string text = R"(usage: mofutama [OPTION]...
An idle cat game: niboshi pile up with real time, tricks hide under boxes.
Without options it opens the game's window.

Window:
  F11, Alt+Enter         full screen on and off (the picture keeps its shape)
  M                      sound off and on
  Escape                 back (leaves the game from the title and the room)
  The window's size, full screen and mute are remembered in desktop.json in
  the data folder; the game's own progress is in settings.json and
  wallet.json beside it.
)";
    for (const SectionText& s : kSections) {
        text += std::string("\n") + s.heading + "\n";
        for (const Option& o : kOptions) {
            if (o.section != s.section) continue;
            std::string head = "  " + spelled(o);
            // A head of up to 24 characters shares its line with the help and keeps at least one
            // space between. "--preview ARMATURE ANIMATION" with its indent is 30, so it gets a
            // line of its own and the cleared head becomes blank padding.
            if (head.size() + 1 > kColumn) {
                text += head + "\n";
                head.clear();
            }
            head.resize(kColumn, ' ');
            std::string_view help = o.help;
            // Cuts the help at its line breaks; the first piece follows the head and later ones
            // are indented to the same column.
            for (bool firstLine = true; !help.empty(); firstLine = false) {
                const auto cut = help.find('\n');
                text += (firstLine ? head : std::string(kColumn, ' ')) + std::string(help.substr(0, cut)) + "\n";
                // The test for npos is needed: npos + 1 wraps to 0, so substr would return the
                // whole text again and the loop would not end.
                help = cut == std::string_view::npos ? std::string_view() : help.substr(cut + 1);
            }
        }
    }
    text += R"(
Exit status: 0 done, 1 an expectation or a rule failed, 2 bad arguments, a
script error, a refused import or export, or no display to open the window
on; 3 played through, but the last save failed.
)";
    return text;
}
