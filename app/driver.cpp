/*
 * Plays a text script of touches, waits, clock moves and expectations against a GameRuntime.
 * parseScript cuts the text into lines of words; run then has checkScript vet every line before
 * the first one acts, and runRange walks the lines and calls the handler each command has in one
 * table. Handlers parse their numbers again without looking at the result, so they depend on that
 * check having passed. Expectations look up paths in a JSON dump of the state taken at that
 * moment. A failure leaves its text in error_, and the exit code tells a script error from a
 * failed expectation.
 */
#include "app/driver.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/game_runtime.h"
#include "app/leave_signals.h"
#include "app/state_dump.h"
#include "engine/bounded_read.h"
#include "engine/clock.h"
#include "engine/events.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/services.h"
#include "engine/settings_store.h"
#include "game/scene_state.h"

namespace {

// Simulated seconds per frame, so 50 frames make one second whatever the real time spent.
constexpr double kFrame = 0.02;
// Limits that keep a hostile script from hanging or overflowing the game;
// scripts of ours stay far below each.
constexpr double kLongestWait = 10 * 365.0 * 24 * 3600;  // ten simulated years
constexpr long long kMostRepeats = 1000000;
// runRange calls itself once per open repeat, so this also bounds its recursion.
constexpr std::size_t kDeepestNesting = 16;
// Counts lines as executed, with the repeats multiplied out, not lines as written.
constexpr long long kMostSteps = 100000000;
constexpr int kDeepestExpectation = 32;

// The whole word must be a number: "12x" fails because the parse stops at the x. The finite test
// drops "inf", "nan" and values such as 1e999 that overflow to infinity.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

bool parseLong(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll reports overflow only through errno, returning the nearest limit as if it were the
    // value; errno is cleared first so that an old error is not mistaken for one.
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0' && errno == 0;
}

// One path segment: a key, an index, or a [key=value] selector.
struct Segment {
    std::string key;
    bool selector = false;
    std::string selKey;
    nlohmann::json selValue;
};

// "a.b[c=1].d" becomes key a, key b, selector c=1, key d. False for an unclosed bracket or a
// selector without "=".
bool splitPath(const std::string& path, std::vector<Segment>& out) {
    std::size_t i = 0;
    std::string cur;
    auto flush = [&] {
        // Empty keys are dropped, so the dot after a "]" adds no segment, and an empty path has
        // none and means the whole state.
        if (!cur.empty()) out.push_back(Segment{cur, false, {}, {}});
        cur.clear();
    };
    while (i < path.size()) {
        const char c = path[i];
        if (c == '.') {
            flush();
            ++i;
        } else if (c == '[') {
            flush();
            // The first "]" closes the selector, so its value cannot contain one.
            const auto close = path.find(']', i);
            if (close == std::string::npos) return false;
            const std::string inner = path.substr(i + 1, close - i - 1);
            const auto eq = inner.find('=');
            if (eq == std::string::npos) return false;
            Segment s;
            s.selector = true;
            s.selKey = inner.substr(0, eq);
            const std::string v = inner.substr(eq + 1);
            // A value that is not JSON is taken as plain text: [n=3] compares with the number 3,
            // [n=cat] with the string "cat".
            auto parsed = nlohmann::json::parse(v, nullptr, false);
            s.selValue = parsed.is_discarded() ? nlohmann::json(v) : parsed;
            out.push_back(std::move(s));
            i = close + 1;
        } else {
            cur += c;
            ++i;
        }
    }
    flush();
    return true;
}

// Moves one segment down and returns a pointer into the given document, which must therefore
// outlive it; nullptr when nothing is there. A selector picks the first matching element of an
// array.
const nlohmann::json* step(const nlohmann::json* at, const Segment& s) {
    if (s.selector) {
        if (!at->is_array()) return nullptr;
        // The contains test has to come first: reading a missing key from a const JSON object with
        // [] is undefined.
        for (const auto& e : *at)
            if (e.is_object() && e.contains(s.selKey) && jsonMatches(e[s.selKey], s.selValue)) return &e;
        return nullptr;
    }
    if (at->is_object()) {
        auto it = at->find(s.key);
        return it == at->end() ? nullptr : &*it;
    }
    if (at->is_array()) {
        long long idx;
        if (!parseLong(s.key, idx)) return nullptr;
        const auto n = static_cast<long long>(at->size());
        // Negative indexes count from the end: in an array of 3, -1 becomes 2, while -4 becomes -1
        // and is refused below.
        if (idx < 0) idx += n;
        if (idx < 0 || idx >= n) return nullptr;
        return &(*at)[static_cast<std::size_t>(idx)];
    }
    return nullptr;
}

// A word in double quotes is a JSON string: file names and keys may carry
// spaces that way.
std::string unquote(const std::string& word) {
    // A word without both quotes, or one that does not parse, comes back unchanged.
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
        auto j = nlohmann::json::parse(word, nullptr, false);
        if (j.is_string()) return j.get<std::string>();
    }
    return word;
}

}  // namespace

// Words are stored with their quotes on, because expect needs them as JSON; handlers that want the
// bare text call unquote. Lines are appended to `out`, and on failure those read before the bad
// line stay there.
bool parseScript(const std::string& text, std::vector<ScriptLine>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so messages give the line as an editor shows it.
        ++number;
        // The number parsers read C strings and would stop at a NUL, taking the rest of the word
        // for absent.
        if (raw.find('\0') != std::string::npos) {
            error = std::to_string(number) + ": a NUL byte; a script is text";
            return false;
        }
        if (raw.size() > kLongestScriptLine) {
            error = std::to_string(number) + ": line longer than " + std::to_string(kLongestScriptLine) + " bytes";
            return false;
        }
        ScriptLine line{number, {}};
        std::size_t i = 0;
        while (i < raw.size()) {
            const char c = raw[i];
            // The carriage return counts as space, so files with CRLF line ends read the same.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            // Starts a comment only where a word could begin; inside a word, as in a#b, it is an
            // ordinary character.
            if (c == '#') break;
            if (c == '"') {
                // A JSON string, escapes included.
                std::size_t j = i + 1;
                while (j < raw.size() && raw[j] != '"') j += raw[j] == '\\' ? 2 : 1;
                // A backslash skips two bytes and can carry j past the end of the line, hence >=
                // and not ==.
                if (j >= raw.size()) {
                    error = std::to_string(number) + ": unterminated string";
                    return false;
                }
                line.words.push_back(raw.substr(i, j - i + 1));
                i = j + 1;
                continue;
            }
            std::size_t j = i;
            // Brackets keep selectors with spaces-free JSON inside one word.
            while (j < raw.size() && raw[j] != ' ' && raw[j] != '\t' && raw[j] != '\r') ++j;
            line.words.push_back(raw.substr(i, j - i));
            i = j;
        }
        // Lines without words are left out, so later code may read words[0] without a check.
        if (!line.words.empty()) out.push_back(std::move(line));
    }
    return true;
}

std::optional<nlohmann::json> resolvePath(const nlohmann::json& state, const std::string& path) {
    std::vector<Segment> segs;
    if (!splitPath(path, segs)) return std::nullopt;
    const nlohmann::json* at = &state;
    for (const auto& s : segs) {
        at = step(at, s);
        if (!at) return std::nullopt;
    }
    // Returns a copy, so the result stays valid after the dump is gone.
    return *at;
}

// Like resolvePath, but a selector at the very end collects every match into an array. Selectors
// earlier in the path still take the first match. No match gives an empty array, while a path that
// breaks off on the way gives nullopt, so a count of 0 can be told from a wrong path.
std::optional<nlohmann::json> resolveAll(const nlohmann::json& state, const std::string& path) {
    std::vector<Segment> segs;
    if (!splitPath(path, segs)) return std::nullopt;
    if (segs.empty() || !segs.back().selector) return resolvePath(state, path);
    const nlohmann::json* at = &state;
    for (std::size_t i = 0; i + 1 < segs.size(); ++i) {
        at = step(at, segs[i]);
        if (!at) return std::nullopt;
    }
    if (!at->is_array()) return std::nullopt;
    auto all = nlohmann::json::array();
    const auto& s = segs.back();
    for (const auto& e : *at)
        if (e.is_object() && e.contains(s.selKey) && jsonMatches(e[s.selKey], s.selValue)) all.push_back(e);
    return all;
}

bool jsonMatches(const nlohmann::json& got, const nlohmann::json& want) {
    if (got.is_number() && want.is_number()) {
        const double a = got.get<double>(), b = want.get<double>();
        // The tolerance grows with the expected value: wanting 5000 accepts 4995 to 5005, wanting
        // 0 or 1 accepts 0.001 either way. It scales with `want`, so swapping the arguments can
        // change the answer.
        return std::fabs(a - b) <= 1e-3 * std::max(1.0, std::fabs(b));
    }
    if (got.is_array() && want.is_array()) {
        // Arrays must agree in length and order, unlike objects, where extra keys pass.
        if (got.size() != want.size()) return false;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (!jsonMatches(got[i], want[i])) return false;
        return true;
    }
    if (got.is_object() && want.is_object()) {
        // Every key the expectation names must match; extra keys are fine.
        for (auto it = want.begin(); it != want.end(); ++it)
            if (!got.contains(it.key()) || !jsonMatches(got[it.key()], it.value())) return false;
        return true;
    }
    // Strings, booleans, null and pairs of different types end here; true does not match 1.
    return got == want;
}

// The commands, in one table that both the check before the run and the run
// itself read: a line is checked against its entry's arity and check, then
// run by its handler.
struct DriverCommands {
    using Words = std::vector<std::string>;
    // A check answers "bad" to have the usage line shown, or a message of its own to be shown as
    // it is. It runs after the word count was tested, so it may index words up to minArgs.
    struct Command {
        const char* name;
        std::size_t minArgs, maxArgs;  // words after the name
        const char* usage;
        // Checks the words beyond their count; "" when fine.
        std::string (*check)(const Words&);
        // Null for repeat and end, which shape the script rather than run.
        DriverExit (*run)(Driver&, const ScriptLine&);
    };

    static const Command* find(const std::string& name);
    static const Command kTable[];

    // Checks.
    static std::string seconds(const Words& w) {
        double s;
        if (!parseNumber(w[1], s) || s < 0) return "bad";
        return s > kLongestWait ? w[0] + ": more than ten simulated years" : "";
    }
    static std::string frameCount(const Words& w) {
        long long n;
        if (!parseLong(w[1], n) || n < 0) return "bad";
        // The limit is in frames here: 315360000 seconds at 0.02 each are 15768000000 frames.
        return n > kLongestWait / kFrame ? "frames: more than ten simulated years" : "";
    }
    static std::string point(const Words& w) {
        double x, y;
        return parseNumber(w[1], x) && parseNumber(w[2], y) ? "" : "bad";
    }
    static std::string clockMove(const Words& w) {
        long long v;
        // The sign is cut off and the rest parsed as a signed number, so "=-60" is a valid epoch.
        // A lone sign is refused by the length test.
        if (w[1].size() < 2 || !std::strchr("+-=", w[1][0]) || !parseLong(w[1].substr(1), v)) return "bad";
        // No move from a date the clock can keep reaches past twice its limit.
        const long double limit = w[1][0] == '=' ? engine::kClockLimit : 2.0L * engine::kClockLimit;
        if (std::fabs(static_cast<long double>(v)) > limit)
            return "clock: " + w[1] + " is beyond any date the clock can keep";
        return "";
    }
    static std::string draws(const Words& w) {
        for (std::size_t i = 1; i < w.size(); ++i) {
            double r;
            if (!parseNumber(w[i], r) || r < 0 || r > 1) return "rand: values are 0 to 1";
        }
        return "";
    }
    static std::string integer(const Words& w) {
        long long v;
        return parseLong(w.back(), v) ? "" : "bad";
    }
    static std::string walletCount(const Words& w) {
        long long v;
        // Held to the int range because the handler casts the value to int.
        return parseLong(w[1], v) && v >= INT32_MIN && v <= INT32_MAX ? "" : "bad";
    }
    static std::string purchaseCount(const Words& w) {
        long long v;
        return parseLong(w[1], v) && v >= 0 && v <= INT32_MAX ? "" : "bad";
    }
    static std::string expectedValue(const Words& w) {
        std::string text = joined(w, 2);
        // jsonMatches recurses once per level of the expected value, so the depth is limited
        // before the text is parsed.
        if (!engine::jsonDepthWithin(text, kDeepestExpectation)) return "expected value nested too deep";
        if (nlohmann::json::parse(text, nullptr, false).is_discarded()) return "not a JSON value: " + text;
        return "";
    }
    // Only the alternation of terms and signs is tested. Whether a term is a number depends on the
    // state, so expectSum finds that out when the line runs.
    static std::string sumTerms(const Words& w) {
        // TERM [+|- TERM]... = TERM [+|- TERM]...
        bool wantTerm = true, equals = false;
        for (std::size_t i = 1; i < w.size(); ++i) {
            const std::string& t = w[i];
            if (wantTerm) {
                wantTerm = false;
                continue;
            }
            if (t == "=" && !equals)
                equals = true;
            else if (t != "+" && t != "-")
                return "expect-sum: '+', '-' or '=' expected at '" + t + "'";
            wantTerm = true;
        }
        // Needs one "=" and a term at the end: "a + b = 3" passes, "a + b" and "a =" do not.
        return equals && !wantTerm ? "" : "bad";
    }
    static std::string repeatCount(const Words& w) {
        long long n;
        if (!parseLong(w[1], n) || n < 0) return "bad";
        return n > kMostRepeats ? "repeat: more than " + std::to_string(kMostRepeats) + " times" : "";
    }

    // Handlers.
    static DriverExit wait(Driver& d, const ScriptLine& l) {
        double s = 0;
        parseNumber(l.words[1], s);
        // Rounded to the nearest frame: 1.5 seconds are 75 frames, and 0.005 seconds are none.
        d.frames(std::lround(s / kFrame));
        return DriverExit::Ok;
    }
    static DriverExit frames(Driver& d, const ScriptLine& l) {
        long long n = 0;
        parseLong(l.words[1], n);
        d.frames(static_cast<long>(n));
        return DriverExit::Ok;
    }
    static DriverExit touch(Driver& d, const ScriptLine& l) {
        const auto& w = l.words;
        double x = 0, y = 0;
        parseNumber(w[1], x);
        parseNumber(w[2], y);
        const engine::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
        using P = engine::TouchPhase;
        const GameRuntime& game = d.runtime_;
        const std::string& cmd = w[0];
        // A tap is a press and a release at the same point with no frame requested between them; a
        // script that needs the press to last uses down, wait and up.
        if (cmd == "tap" || cmd == "down") game.touch(P::Began, p);
        if (cmd == "move") game.touch(P::Moved, p);
        if (cmd == "tap" || cmd == "up") game.touch(P::Ended, p);
        if (cmd == "cancel") game.touch(P::Cancelled, p);
        return DriverExit::Ok;
    }
    static DriverExit tapNode(Driver& d, const ScriptLine& l) {
        std::string err;
        auto c = d.nodeCentre(unquote(l.words[1]), err);
        if (!c) {
            // tap-node-if: a missing node is no error, nothing is tapped.
            if (l.words[0] == "tap-node-if") return DriverExit::Ok;
            return d.fail(l, err);
        }
        d.runtime_.tap(*c);
        return DriverExit::Ok;
    }
    static DriverExit expectSum(Driver& d, const ScriptLine& l) { return d.expectSum(l); }
    static DriverExit back(Driver& d, const ScriptLine&) {
        d.runtime_.keyReleased(engine::KeyCode::Back);
        return DriverExit::Ok;
    }
    static DriverExit background(Driver& d, const ScriptLine&) {
        d.runtime_.background();
        return DriverExit::Ok;
    }
    static DriverExit foreground(Driver& d, const ScriptLine&) {
        d.runtime_.foreground();
        return DriverExit::Ok;
    }
    static DriverExit away(Driver& d, const ScriptLine& l) {
        double s = 0;
        parseNumber(l.words[1], s);
        auto* c = d.runtime_.manualClock();
        // Tested before the game goes to the background, so a refused line leaves the game as it
        // was.
        if (c && !c->canAdvance(s)) return d.fail(l, "away: the clock would pass any date it can keep");
        d.runtime_.background();
        // The clock moves between background and foreground, so the game finds the time gone when
        // it returns. No frames are played for it, and without a manual clock just the two calls
        // are made.
        if (c) c->advance(s);
        d.runtime_.foreground();
        return DriverExit::Ok;
    }
    static DriverExit clock(Driver& d, const ScriptLine& l) {
        auto* c = d.runtime_.manualClock();
        if (!c) return d.fail(l, "usage: clock +S | -S | =EPOCH");
        const std::string& w = l.words[1];
        long long v = 0;
        parseLong(w.substr(1), v);
        if (w[0] == '=') {
            c->set(v);
            return DriverExit::Ok;
        }
        // Converted before negating, since the smallest long long has no positive counterpart. The
        // check before the run knows just the size of the move; whether it fits the present date
        // is decided here.
        const long double by = w[0] == '+' ? static_cast<long double>(v) : -static_cast<long double>(v);
        if (!c->canAdvance(by)) return d.fail(l, "clock: " + w + " would pass any date the clock can keep");
        c->advance(static_cast<double>(by));
        return DriverExit::Ok;
    }
    static DriverExit rand(Driver&, const ScriptLine& l) {
        std::vector<float> values;
        for (std::size_t i = 1; i < l.words.size(); ++i) {
            double r = 0;
            parseNumber(l.words[i], r);
            values.push_back(static_cast<float>(r));
        }
        // All values of the line are queued together, in the order written.
        engine::random().queue(values);
        return DriverExit::Ok;
    }
    static DriverExit store(Driver& d, const ScriptLine& l) {
        long long v = 0;
        parseLong(l.words[2], v);
        d.runtime_.services().settings().setInteger64(unquote(l.words[1]), v);
        d.runtime_.services().settings().flush();
        return DriverExit::Ok;
    }
    static DriverExit wallet(Driver& d, const ScriptLine& l) {
        long long v = 0;
        parseLong(l.words[1], v);
        d.runtime_.host().wallet().set("nekokan_appc", static_cast<int>(v));
        return DriverExit::Ok;
    }
    static DriverExit purchase(Driver& d, const ScriptLine& l) {
        long long v = 0;
        parseLong(l.words[1], v);
        d.runtime_.host().sandboxPurchase("nekokan_appc", static_cast<int>(v));
        return DriverExit::Ok;
    }
    static DriverExit dump(Driver& d, const ScriptLine& l) {
        std::string error;
        if (!writeDumpFile(unquote(l.words[1]), dumpState(d.runtime_), error)) return d.fail(l, error);
        return DriverExit::Ok;
    }
    static DriverExit shot(Driver& d, const ScriptLine& l) {
        auto* r = d.runtime_.renderer();
        if (!r) return d.fail(l, "shot: no renderer in this build (the SDL2 backend is not built)");
        // Renders first, so the picture shows the state after the previous line even if no frame
        // has run since.
        if (auto* s = d.runtime_.runningScene()) r->render(s);
        std::string err;
        if (!r->writePng(unquote(l.words[1]), err)) return d.fail(l, "shot: " + err);
        return DriverExit::Ok;
    }
    static DriverExit expect(Driver& d, const ScriptLine& l) {
        const auto& w = l.words;
        // Dumped anew for each expectation, so it reflects every line before this one.
        const auto state = dumpState(d.runtime_);
        const std::string at = "expect failed (" + d.script_ + ":" + std::to_string(l.number) + "): ";
        if (w[0] == "expect-missing") {
            // A value of null still counts as present and fails the line.
            if (auto got = resolvePath(state, w[1])) {
                d.error_ = at + w[1] + " = " + got->dump() + ", want nothing";
                return DriverExit::ExpectFailed;
            }
            return DriverExit::Ok;
        }
        const auto want = nlohmann::json::parse(joined(w, 2), nullptr, false);
        std::optional<nlohmann::json> got;
        if (w[0] == "expect-count") {
            auto all = resolveAll(state, w[1]);
            // An array is compared by its length; anything else the path leads to is compared as
            // it is.
            if (all && all->is_array())
                got = static_cast<long long>(all->size());
            else if (all)
                got = all;
        } else {
            got = resolvePath(state, w[1]);
        }
        if (!got || !jsonMatches(*got, want)) {
            d.error_ = at + w[1] + " = " + (got ? got->dump() : std::string("(missing)")) + ", want " + want.dump();
            return DriverExit::ExpectFailed;
        }
        return DriverExit::Ok;
    }

    // Puts a JSON value back together that was split at its spaces: the words [1, and 2] become
    // "[1, 2]". A run of spaces becomes one, except inside a word that starts with a quote.
    static std::string joined(const Words& w, std::size_t from) {
        std::string text;
        for (std::size_t i = from; i < w.size(); ++i) text += (i > from ? " " : "") + w[i];
        return text;
    }
};

namespace {
// The largest size_t, so the test against maxArgs cannot fail.
constexpr std::size_t kAny = static_cast<std::size_t>(-1);
}

// Each entry gives name, word counts, usage, check and handler. A new command needs an entry here;
// one with a null handler also needs its own branch in runRange, which would otherwise call
// through the null pointer.
const DriverCommands::Command DriverCommands::kTable[] = {
    {"wait", 1, 1, "wait SECONDS", seconds, wait},
    {"frames", 1, 1, "frames N", frameCount, frames},
    {"tap", 2, 2, "tap X Y", point, touch},
    {"down", 2, 2, "down X Y", point, touch},
    {"move", 2, 2, "move X Y", point, touch},
    {"up", 2, 2, "up X Y", point, touch},
    {"cancel", 2, 2, "cancel X Y", point, touch},
    {"tap-node", 1, 1, "tap-node TAG|image=NAME", nullptr, tapNode},
    {"tap-node-if", 1, 1, "tap-node-if TAG|image=NAME", nullptr, tapNode},
    {"expect-sum", 3, kAny, "expect-sum TERM [+|- TERM]... = TERM [+|- TERM]...", sumTerms, expectSum},
    {"back", 0, 0, "back", nullptr, back},
    {"background", 0, 0, "background", nullptr, background},
    {"foreground", 0, 0, "foreground", nullptr, foreground},
    {"away", 1, 1, "away SECONDS", seconds, away},
    {"clock", 1, 1, "clock +S | -S | =EPOCH", clockMove, clock},
    {"rand", 1, kAny, "rand R ...", draws, rand},
    {"store", 2, 2, "store KEY VALUE (an integer)", integer, store},
    {"wallet", 1, 1, "wallet N", walletCount, wallet},
    {"purchase", 1, 1, "purchase N", purchaseCount, purchase},
    {"dump", 1, 1, "dump FILE", nullptr, dump},
    {"shot", 1, 1, "shot FILE", nullptr, shot},
    {"expect", 2, kAny, "expect PATH VALUE", expectedValue, expect},
    {"expect-count", 2, kAny, "expect-count PATH VALUE", expectedValue, expect},
    {"expect-missing", 1, 1, "expect-missing PATH", nullptr, expect},
    {"repeat", 1, 1, "repeat N", repeatCount, nullptr},
    {"end", 0, 0, "end", nullptr, nullptr},
};

const DriverCommands::Command* DriverCommands::find(const std::string& name) {
    for (const Command& c : kTable)
        if (name == c.name) return &c;
    return nullptr;
}

bool checkScript(const std::vector<ScriptLine>& lines, std::string& error) {
    auto bad = [&](const ScriptLine& l, const std::string& message) {
        error = std::to_string(l.number) + ": " + message;
        return false;
    };
    // How many times each open block runs, all enclosing repeats included.
    std::vector<std::pair<const ScriptLine*, long double>> open;
    // long double because nested counts multiply: 16 levels of 1000000 give 1e96, far past any
    // integer type. For `repeat 10` around `repeat 5` around `wait 2`, times reaches 50 at the
    // wait, which adds 100 simulated seconds; the five lines add 1 + 10 + 50 + 50 + 10 = 121
    // steps.
    long double times = 1, steps = 0, simulated = 0;
    for (const ScriptLine& l : lines) {
        const auto& w = l.words;
        const auto* c = DriverCommands::find(w[0]);
        if (!c) return bad(l, "unknown command '" + w[0] + "'");
        const std::size_t args = w.size() - 1;
        if (args < c->minArgs || args > c->maxArgs) return bad(l, std::string("usage: ") + c->usage);
        if (c->check) {
            const std::string message = c->check(w);
            if (message == "bad") return bad(l, std::string("usage: ") + c->usage);
            if (!message.empty()) return bad(l, message);
        }
        steps += times;
        if (steps > static_cast<long double>(kMostSteps))
            return bad(l, "the script would run more than " + std::to_string(kMostSteps) + " lines");
        if (w[0] == "repeat") {
            if (open.size() >= kDeepestNesting)
                return bad(l, "repeat: blocks nested more than " + std::to_string(kDeepestNesting) + " deep");
            long long n = 0;
            parseLong(w[1], n);
            open.emplace_back(&l, times);
            // The old factor is saved first so that `end` can restore it; dividing would not work
            // after `repeat 0`. Lines in such a block add no steps or time but are still checked.
            times *= static_cast<long double>(n);
        } else if (w[0] == "end") {
            if (open.empty()) return bad(l, "end without repeat");
            times = open.back().second;
            open.pop_back();
        } else if (w[0] == "wait" || w[0] == "frames") {
            // Both limits apply to the sum over the script, so many short waits cannot get round
            // the limit on one. `away` and `clock` play no frames and are not counted.
            double amount = 0;
            parseNumber(w[1], amount);
            simulated += times * (w[0] == "wait" ? amount : amount * kFrame);
            if (simulated > kLongestWait) return bad(l, "the script would play more than ten simulated years");
        }
    }
    // Names the innermost block still open.
    if (!open.empty()) return bad(*open.back().first, "repeat without end");
    return true;
}

Driver::Driver(GameRuntime& runtime, std::string scriptName) : runtime_(runtime), script_(std::move(scriptName)) {}

DriverExit Driver::fail(const ScriptLine& line, const std::string& message) {
    error_ = script_ + ":" + std::to_string(line.number) + ": " + message;
    return DriverExit::ScriptError;
}

void Driver::frames(long n) {
    // Looks for the end of the app and for a signal before each frame, so a long wait stops early.
    for (long i = 0; i < n && !runtime_.hasEnded() && !leaveSignal(); ++i) {
        if (beforeFrame) beforeFrame();
        runtime_.frame(kFrame);
    }
}

std::optional<engine::Vec2> Driver::nodeCentre(const std::string& selector, std::string& error) {
    // "TAG" or "image=NAME": a child of the screen's layer, topmost first.
    engine::Scene* scene = runtime_.runningScene();
    engine::Node* layer = nullptr;
    if (scene)
        for (const auto& c : scene->getChildren())
            if (dynamic_cast<SceneState*>(c.get())) layer = c.get();
    if (!layer) {
        error = "no screen is running";
        return std::nullopt;
    }
    long long tag = 0;
    // A selector that is wholly an integer is a tag; otherwise it must start with "image=", and
    // anything else matches no node.
    const bool byTag = parseLong(selector, tag);
    const std::string image = selector.rfind("image=", 0) == 0 ? selector.substr(6) : "";
    const auto& kids = layer->getChildren();
    for (auto it = kids.begin(); it != kids.end(); ++it) {
        nlohmann::json j;
        (*it)->describe(j);
        const bool match =
            byTag ? ((*it)->getTag() == tag) : (!image.empty() && j.value("image", nlohmann::json()) == image);
        if (match) {
            const engine::Rect r = (*it)->worldBoundingBox();
            // The centre in world coordinates: a box at (100, 50) of 40 by 20 gives (120, 60).
            return engine::Vec2{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
        }
    }
    error = "no node " + selector;
    return std::nullopt;
}

DriverExit Driver::run(const std::vector<ScriptLine>& lines) {
    std::string error;
    // The whole script is checked first, so a mistake in its last line is reported before anything
    // has been done to the game.
    if (!checkScript(lines, error)) {
        error_ = script_ + ":" + error;
        return DriverExit::ScriptError;
    }
    return runRange(lines, 0, lines.size());
}

// Runs lines begin up to but not including end. A repeat runs its body by calling this again on
// the lines between it and its `end`.
DriverExit Driver::runRange(const std::vector<ScriptLine>& lines, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        // A signal ends the run as the end of the script does.
        if (leaveSignal()) return DriverExit::Ok;
        if (runtime_.hasEnded()) {
            // Without runAll an ended app just ends the script; with it, a line still to come is a
            // failure, so a script cannot pass by ending early.
            if (!runAll) break;
            error_ = script_ + ":" + std::to_string(lines[i].number) + ": the app ended before this line";
            return DriverExit::ExpectFailed;
        }
        const ScriptLine& line = lines[i];
        if (line.words[0] != "repeat") {
            const DriverExit r = DriverCommands::find(line.words[0])->run(*this, line);
            // A blocking dump cut short by a signal is no script error.
            if (r != DriverExit::Ok) return leaveSignal() ? DriverExit::Ok : r;
            continue;
        }
        long long n = 0;
        parseLong(line.words[1], n);
        std::size_t close = i + 1;
        for (int depth = 1; close < end; ++close) {
            const std::string& w = lines[close].words[0];
            if (w == "repeat") ++depth;
            if (w == "end" && --depth == 0) break;
        }
        for (long long k = 0; k < n && !runtime_.hasEnded() && !leaveSignal(); ++k) {
            DriverExit r = runRange(lines, i + 1, close);
            if (r != DriverExit::Ok) return r;
        }
        // Lands on the `end` line and the loop steps past it, so `end`, which has no handler, is
        // never called.
        i = close;
    }
    return DriverExit::Ok;
}

DriverExit Driver::expectSum(const ScriptLine& line) {
    // expect-sum TERM [+|- TERM]... = TERM [+|- TERM]...; a TERM is a number,
    // a PATH (number or bool) or count:PATH (how many elements match).
    const auto state = dumpState(runtime_);
    const auto& w = line.words;
    double side[2] = {0, 0};
    // Index of the side being added up, 0 left of "=" and 1 right of it. In "10 - 4 = 6" side[0]
    // goes 10, then 6, and side[1] becomes 6.
    int at = 0;
    double sign = 1;
    bool wantTerm = true;
    for (std::size_t i = 1; i < w.size(); ++i) {
        const std::string& t = w[i];
        if (!wantTerm) {
            if (t == "+" || t == "-")
                sign = t == "+" ? 1 : -1;
            else if (t == "=" && at == 0) {
                at = 1;
                sign = 1;
            } else
                return fail(line, "expect-sum: '+', '-' or '=' expected at '" + t + "'");
            wantTerm = true;
            continue;
        }
        double v = 0;
        if (t.rfind("count:", 0) == 0) {
            auto all = resolveAll(state, t.substr(6));
            // A path that leads nowhere counts as 0 here, whereas a plain path term that is
            // missing is an error.
            v = all && all->is_array() ? static_cast<double>(all->size()) : 0;
        } else if (!parseNumber(t, v)) {
            auto got = resolvePath(state, t);
            if (!got || !(got->is_number() || got->is_boolean()))
                return fail(line, "expect-sum: " + t + " is not a number");
            v = got->is_boolean() ? (got->get<bool>() ? 1 : 0) : got->get<double>();
        }
        side[at] += sign * v;
        wantTerm = false;
    }
    if (at != 1 || wantTerm) return fail(line, "usage: expect-sum TERM [+|- TERM]... = TERM [+|- TERM]...");
    // A fixed tolerance, unlike the one in jsonMatches, so large sums are held just as tightly as
    // small ones.
    if (std::abs(side[0] - side[1]) > 1e-3) {
        std::string text;
        for (std::size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
        error_ = "expect failed (" + script_ + ":" + std::to_string(line.number) + "): " + text + ": " +
                 std::to_string(side[0]) + " != " + std::to_string(side[1]);
        return DriverExit::ExpectFailed;
    }
    return DriverExit::Ok;
}
