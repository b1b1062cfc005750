#include "app/driver.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "app/game_runtime.h"
#include "app/state_dump.h"
#include "game/scene_state.h"
#include "engine/director.h"
#include "engine/random.h"

using engine::director;

namespace {

bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

bool parseLong(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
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

bool splitPath(const std::string& path, std::vector<Segment>& out) {
    std::size_t i = 0;
    std::string cur;
    auto flush = [&] {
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
            const auto close = path.find(']', i);
            if (close == std::string::npos) return false;
            const std::string inner = path.substr(i + 1, close - i - 1);
            const auto eq = inner.find('=');
            if (eq == std::string::npos) return false;
            Segment s;
            s.selector = true;
            s.selKey = inner.substr(0, eq);
            const std::string v = inner.substr(eq + 1);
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

const nlohmann::json* step(const nlohmann::json* at, const Segment& s) {
    if (s.selector) {
        if (!at->is_array()) return nullptr;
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
        if (idx < 0) idx += n;
        if (idx < 0 || idx >= n) return nullptr;
        return &(*at)[static_cast<std::size_t>(idx)];
    }
    return nullptr;
}

// A word in double quotes is a JSON string: file names and keys may carry
// spaces that way.
std::string unquote(const std::string& word) {
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
        auto j = nlohmann::json::parse(word, nullptr, false);
        if (j.is_string()) return j.get<std::string>();
    }
    return word;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptLine>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        ScriptLine line{number, {}};
        std::size_t i = 0;
        while (i < raw.size()) {
            const char c = raw[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            if (c == '#') break;
            if (c == '"') {
                // A JSON string, escapes included.
                std::size_t j = i + 1;
                while (j < raw.size() && raw[j] != '"') j += raw[j] == '\\' ? 2 : 1;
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
    return *at;
}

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
        return std::fabs(a - b) <= 1e-3 * std::max(1.0, std::fabs(b));
    }
    if (got.is_array() && want.is_array()) {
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
    return got == want;
}

Driver::Driver(GameRuntime& runtime, std::string scriptName) : runtime_(runtime), script_(std::move(scriptName)) {}

DriverExit Driver::fail(const ScriptLine& line, const std::string& message) {
    error_ = script_ + ":" + std::to_string(line.number) + ": " + message;
    return DriverExit::ScriptError;
}

void Driver::frames(long n) {
    for (long i = 0; i < n && !director().hasEnded(); ++i) {
        if (beforeFrame) beforeFrame();
        runtime_.frame(0.02);
    }
}

std::optional<engine::Vec2> Driver::nodeCentre(const std::string& selector, std::string& error) {
    // "TAG" or "image=NAME": a child of the screen's layer, topmost first.
    engine::Scene* scene = director().getRunningScene();
    engine::Node* layer = nullptr;
    if (scene)
        for (const auto& c : scene->getChildren())
            if (dynamic_cast<SceneState*>(c.get())) layer = c.get();
    if (!layer) {
        error = "no screen is running";
        return std::nullopt;
    }
    long long tag = 0;
    const bool byTag = parseLong(selector, tag);
    const std::string image = selector.rfind("image=", 0) == 0 ? selector.substr(6) : "";
    const auto& kids = layer->getChildren();
    for (auto it = kids.begin(); it != kids.end(); ++it) {
        nlohmann::json j;
        (*it)->describe(j);
        const bool match = byTag ? ((*it)->getTag() == tag) : (!image.empty() && j.value("image", nlohmann::json()) == image);
        if (match) {
            const engine::Rect r = (*it)->worldBoundingBox();
            return engine::Vec2{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
        }
    }
    error = "no node " + selector;
    return std::nullopt;
}

DriverExit Driver::run(const std::vector<ScriptLine>& lines) { return runRange(lines, 0, lines.size()); }

DriverExit Driver::runRange(const std::vector<ScriptLine>& lines, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        if (director().hasEnded()) {
            if (!runAll) break;
            error_ = script_ + ":" + std::to_string(lines[i].number) + ": the app ended before this line";
            return DriverExit::ExpectFailed;
        }
        const ScriptLine& line = lines[i];
        if (line.words[0] == "end") return fail(line, "end without repeat");
        if (line.words[0] != "repeat") {
            DriverExit r = execute(line);
            if (r != DriverExit::Ok) return r;
            continue;
        }
        long long n = 0;
        if (line.words.size() != 2 || !parseLong(line.words[1], n) || n < 0) return fail(line, "usage: repeat N");
        std::size_t close = i + 1;
        for (int depth = 1; close < end; ++close) {
            const std::string& w = lines[close].words[0];
            if (w == "repeat") ++depth;
            if (w == "end" && --depth == 0) break;
        }
        if (close >= end) return fail(line, "repeat without end");
        for (long long k = 0; k < n && !director().hasEnded(); ++k) {
            DriverExit r = runRange(lines, i + 1, close);
            if (r != DriverExit::Ok) return r;
        }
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
    int at = 0;
    double sign = 1;
    bool wantTerm = true;
    for (std::size_t i = 1; i < w.size(); ++i) {
        const std::string& t = w[i];
        if (!wantTerm) {
            if (t == "+" || t == "-") sign = t == "+" ? 1 : -1;
            else if (t == "=" && at == 0) { at = 1; sign = 1; }
            else return fail(line, "expect-sum: '+', '-' or '=' expected at '" + t + "'");
            wantTerm = true;
            continue;
        }
        double v = 0;
        if (t.rfind("count:", 0) == 0) {
            auto all = resolveAll(state, t.substr(6));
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
    if (std::abs(side[0] - side[1]) > 1e-3) {
        std::string text;
        for (std::size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
        error_ = "expect failed (" + script_ + ":" + std::to_string(line.number) + "): " + text + ": " +
                 std::to_string(side[0]) + " != " + std::to_string(side[1]);
        return DriverExit::ExpectFailed;
    }
    return DriverExit::Ok;
}

DriverExit Driver::execute(const ScriptLine& line) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    auto need = [&](std::size_t n) { return w.size() == n + 1; };
    auto point = [&](engine::Vec2& p) {
        double x, y;
        if (!need(2) || !parseNumber(w[1], x) || !parseNumber(w[2], y)) return false;
        p = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    };
    auto& d = director();

    if (cmd == "wait") {
        double s;
        if (!need(1) || !parseNumber(w[1], s) || s < 0) return fail(line, "usage: wait SECONDS");
        frames(std::lround(s / 0.02));
    } else if (cmd == "frames") {
        long long n;
        if (!need(1) || !parseLong(w[1], n) || n < 0) return fail(line, "usage: frames N");
        frames(static_cast<long>(n));
    } else if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up" || cmd == "cancel") {
        engine::Vec2 p;
        if (!point(p)) return fail(line, "usage: " + cmd + " X Y");
        using P = engine::TouchPhase;
        if (cmd == "tap" || cmd == "down") d.touch(P::Began, p);
        if (cmd == "move") d.touch(P::Moved, p);
        if (cmd == "tap" || cmd == "up") d.touch(P::Ended, p);
        if (cmd == "cancel") d.touch(P::Cancelled, p);
    } else if (cmd == "tap-node") {
        if (!need(1)) return fail(line, "usage: tap-node TAG|image=NAME");
        std::string err;
        auto c = nodeCentre(unquote(w[1]), err);
        if (!c) return fail(line, err);
        d.touch(engine::TouchPhase::Began, *c);
        d.touch(engine::TouchPhase::Ended, *c);
    } else if (cmd == "tap-node-if") {
        // As tap-node, but a missing node is no error: nothing is tapped.
        if (!need(1)) return fail(line, "usage: tap-node-if TAG|image=NAME");
        std::string err;
        if (auto c = nodeCentre(w[1], err)) {
            d.touch(engine::TouchPhase::Began, *c);
            d.touch(engine::TouchPhase::Ended, *c);
        }
    } else if (cmd == "expect-sum") {
        return expectSum(line);
    } else if (cmd == "back") {
        if (!need(0)) return fail(line, "usage: back");
        d.keyReleased(engine::KeyCode::Back);
    } else if (cmd == "background") {
        runtime_.background();
    } else if (cmd == "foreground") {
        runtime_.foreground();
    } else if (cmd == "away") {
        double s;
        if (!need(1) || !parseNumber(w[1], s) || s < 0) return fail(line, "usage: away SECONDS");
        runtime_.background();
        if (auto* c = runtime_.manualClock()) c->advance(s);
        runtime_.foreground();
    } else if (cmd == "clock") {
        auto* c = runtime_.manualClock();
        if (!need(1) || w[1].size() < 2 || !c) return fail(line, "usage: clock +S | -S | =EPOCH");
        long long v;
        if (!parseLong(w[1].substr(1), v)) return fail(line, "usage: clock +S | -S | =EPOCH");
        if (w[1][0] == '+') c->advance(static_cast<double>(v));
        else if (w[1][0] == '-') c->advance(-static_cast<double>(v));
        else if (w[1][0] == '=') c->set(v);
        else return fail(line, "usage: clock +S | -S | =EPOCH");
    } else if (cmd == "rand") {
        if (w.size() < 2) return fail(line, "usage: rand R ...");
        std::vector<float> draws;
        for (std::size_t i = 1; i < w.size(); ++i) {
            double r;
            if (!parseNumber(w[i], r) || r < 0 || r > 1) return fail(line, "rand: values are 0 to 1");
            draws.push_back(static_cast<float>(r));
        }
        engine::random().queue(draws);
    } else if (cmd == "store") {
        long long v;
        if (!need(2) || !parseLong(w[2], v)) return fail(line, "usage: store KEY VALUE (an integer)");
        d.settings().setInteger64(unquote(w[1]), v);
        d.settings().flush();
    } else if (cmd == "wallet") {
        long long v;
        if (!need(1) || !parseLong(w[1], v) || v < INT32_MIN || v > INT32_MAX) return fail(line, "usage: wallet N");
        runtime_.host().wallet().set("nekokan_appc", static_cast<int>(v));
    } else if (cmd == "purchase") {
        long long v;
        if (!need(1) || !parseLong(w[1], v) || v < 0 || v > INT32_MAX) return fail(line, "usage: purchase N");
        runtime_.host().sandboxPurchase("nekokan_appc", static_cast<int>(v));
    } else if (cmd == "dump") {
        if (!need(1)) return fail(line, "usage: dump FILE");
        const std::string file = unquote(w[1]);
        std::ofstream out(file);
        out << dumpState(runtime_).dump(2) << "\n";
        if (!out) return fail(line, "cannot write " + file);
    } else if (cmd == "shot") {
        if (!need(1)) return fail(line, "usage: shot FILE");
        auto* r = d.renderer();
        if (!r) return fail(line, "shot: no renderer in this build (the SDL2 backend is not built)");
        if (auto* s = d.getRunningScene()) r->render(s);
        std::string err;
        if (!r->writePng(unquote(w[1]), err)) return fail(line, "shot: " + err);
    } else if (cmd == "expect" || cmd == "expect-count" || cmd == "expect-missing") {
        const auto state = dumpState(runtime_);
        if (cmd == "expect-missing") {
            if (!need(1)) return fail(line, "usage: expect-missing PATH");
            if (auto got = resolvePath(state, w[1])) {
                error_ = "expect failed (" + script_ + ":" + std::to_string(line.number) + "): " + w[1] + " = " +
                         got->dump() + ", want nothing";
                return DriverExit::ExpectFailed;
            }
            return DriverExit::Ok;
        }
        if (w.size() < 3) return fail(line, "usage: " + cmd + " PATH VALUE");
        std::string valueText;
        for (std::size_t i = 2; i < w.size(); ++i) valueText += (i > 2 ? " " : "") + w[i];
        auto want = nlohmann::json::parse(valueText, nullptr, false);
        if (want.is_discarded()) return fail(line, "not a JSON value: " + valueText);
        std::optional<nlohmann::json> got;
        if (cmd == "expect-count") {
            auto all = resolveAll(state, w[1]);
            if (all && all->is_array()) got = static_cast<long long>(all->size());
            else if (all) got = all;
        } else {
            got = resolvePath(state, w[1]);
        }
        if (!got || !jsonMatches(*got, want)) {
            error_ = "expect failed (" + script_ + ":" + std::to_string(line.number) + "): " + w[1] + " = " +
                     (got ? got->dump() : std::string("(missing)")) + ", want " + want.dump();
            return DriverExit::ExpectFailed;
        }
    } else {
        return fail(line, "unknown command '" + cmd + "'");
    }
    return DriverExit::Ok;
}
