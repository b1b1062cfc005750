/*
 * Turns the JSON text of a skeletal export into ArmatureData and works out bone poses at a given
 * frame. Reading goes from parseExport into Reader, with armature_data handled before
 * animation_data, because an animation's tracks are sized and addressed by the bones already read.
 * A bad value is noted in the ParseReport and then replaced by a fallback or dropped, so the rest
 * of the file still loads. For playback, samplePose starts from the setup pose and overwrites the
 * channels that have keys, using sample to find the two keys around the frame and ease to shape
 * the way between them. boneTransform then makes a matrix from a pose.
 */
#include "engine/armature_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace engine::anim {
namespace {

using nlohmann::json;

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float clamp01(float s) { return s < 0 ? 0 : (s > 1 ? 1 : s); }

// The cubic Bézier through (0,0), (x1,y1), (x2,y2), (1,1) at parameter t.
float bezier(float p1, float p2, float t) {
    // Works on one coordinate at a time. The first end point is 0, so its term drops out, and the
    // last is 1, which leaves the bare t cubed. With p1 = 0, p2 = 1 and t = 0.5 this gives 0 +
    // 0.375 + 0.125 = 0.5.
    const float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// The curve gives both time (x) and progress (y) as functions of t, so the t whose x equals s has
// to be found before y can be read. Starting from t = s is already exact when x1 = 1/3 and x2 =
// 2/3, where x(t) is t itself.
float cubicEase(const Tween& tw, float s) {
    // x(t) is monotonic for x1, x2 in 0..1. Newton's steps land in a few
    // iterations; bisection takes over where the slope is flat.
    float t = s;
    for (int i = 0; i < 6; ++i) {
        const float x = bezier(tw.x1, tw.x2, t) - s;
        if (std::abs(x) < 1e-5f) return bezier(tw.y1, tw.y2, t);
        const float u = 1 - t;
        // The derivative of x(t), which has to be kept in step with the formula in bezier.
        const float slope = 3 * u * u * tw.x1 + 6 * u * t * (tw.x2 - tw.x1) + 3 * t * t * (1 - tw.x2);
        // Dividing by a slope near zero would throw t far away, so the loop is left for the
        // bisection below. It is also reached when six steps were not enough.
        if (std::abs(slope) < 1e-4f) break;
        t = std::clamp(t - x / slope, 0.0f, 1.0f);
    }
    // Starts over with the whole range instead of Newton's last t. Halving works only because x(t)
    // does not fall: an x below s means that the answer lies to the right. Thirty halvings shrink
    // the range to about 1e-9, finer than a float can resolve near 1.
    float lo = 0, hi = 1;
    t = s;
    for (int i = 0; i < 30; ++i) {
        const float x = bezier(tw.x1, tw.x2, t);
        if (std::abs(x - s) < 1e-6f) break;
        if (x < s)
            lo = t;
        else
            hi = t;
        t = (lo + hi) / 2;
    }
    return bezier(tw.y1, tw.y2, t);
}

// Holds what the parsing steps share: the file name stamped on each armature and the report that
// collects problems. The report is kept by reference, so it must outlive the reader.
class Reader {
public:
    Reader(const std::string& file, ParseReport& report) : file_(file), report_(report) {}

    void problem(const std::string& field, const std::string& what) {
        // The cap keeps a badly damaged file from filling memory with messages. The earliest
        // problems are the ones kept, so a list of 50 means 50 or more.
        if (report_.problems.size() < 50) report_.problems.push_back(field + ": " + what);
    }

    // A finite number within the limits, else `fallback` (a problem when the key is there).
    float number(const json& obj, const char* key, float fallback, const std::string& at,
                 double limit = kMaxMagnitude) {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        // A key that is present but null also ends here and is reported, unlike in text(), where
        // null counts as absent.
        if (!it->is_number()) {
            problem(at + "." + key, "not a number");
            return fallback;
        }
        const double v = it->get<double>();
        // The limit itself is excluded, and the test is made on the double, before narrowing to
        // float could turn a huge value into infinity.
        if (!std::isfinite(v) || std::abs(v) >= limit) {
            problem(at + "." + key, "out of range");
            return fallback;
        }
        return static_cast<float>(v);
    }

    // Gives an empty string for a missing, null or mistyped value, so callers need only test for
    // empty. A string that is present but empty is returned without a problem, even when required.
    std::string text(const json& obj, const char* key, const std::string& at, bool required) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) {
            if (required) problem(at + "." + key, "missing");
            return {};
        }
        if (!it->is_string()) {
            problem(at + "." + key, "not a string");
            return {};
        }
        return it->get<std::string>();
    }

    bool flag(const json& obj, const char* key, const char* alias, bool fallback, const std::string& at) {
        auto it = obj.find(key);
        // The alias counts only when the main key is absent; if both are present, the main key
        // wins even when its value is unusable.
        if (it == obj.end() && alias) it = obj.find(alias);
        if (it == obj.end()) return fallback;
        if (it->is_boolean()) return it->get<bool>();
        // Whole numbers are accepted as flags, 0 being false and anything else true. A number with
        // a fraction part, such as 1.0, is reported instead.
        if (it->is_number_integer()) return it->get<long long>() != 0;
        problem(at + "." + key, "not true or false");
        return fallback;
    }

    bool colour(const json& v, float out[3], const std::string& at) {
        unsigned r = 0, g = 0, b = 0;
        char extra = 0;
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            // The scan alone would accept signs or spaces inside a pair, so the second test
            // insists on hex digits after the '#'. "#ff8000" gives 255, 128, 0. Since out is
            // written only on success, a caller's array is unset after a failure and must not be
            // read.
            if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x%c", &r, &g, &b, &extra) == 3 &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                out[0] = static_cast<float>(r);
                out[1] = static_cast<float>(g);
                out[2] = static_cast<float>(b);
                return true;
            }
        }
        problem(at, "not a colour \"#rrggbb\"");
        return false;
    }

    // `at()` names the key, made only for a problem: a file has thousands.
    template <class At>
    Tween tween(const json& key, const At& at) {
        Tween t;
        auto it = key.find("tween");
        // A key without a tween, or with one that can't be read, gets the default Tween, so a bad
        // tween costs the easing but not the key.
        if (it == key.end()) return t;
        if (it->is_string()) {
            const std::string s = it->get<std::string>();
            if (s == "step")
                t.kind = TweenKind::Step;
            else if (s == "linear")
                t.kind = TweenKind::Linear;
            else if (s == "ease_in")
                t.kind = TweenKind::EaseIn;
            else if (s == "ease_out")
                t.kind = TweenKind::EaseOut;
            else if (s == "ease_in_out")
                t.kind = TweenKind::EaseInOut;
            else
                problem(at() + ".tween", "unknown tween '" + s.substr(0, 40) + "'");
            return t;
        }
        if (it->is_array() && it->size() == 4) {
            float p[4];
            for (std::size_t i = 0; i < 4; ++i) {
                const json& v = (*it)[i];
                // The numbers are gathered in p before t is touched, so a bad fourth number can't
                // leave a half-filled curve behind.
                if (!v.is_number() || !std::isfinite(v.get<double>()) || std::abs(v.get<double>()) > 100) {
                    problem(at() + ".tween", "a curve needs four numbers");
                    return t;
                }
                p[i] = static_cast<float>(v.get<double>());
            }
            t.kind = TweenKind::Cubic;
            // Only the x values are clamped, because cubicEase needs x(t) to be monotonic. The y
            // values may lie outside 0..1, which lets a curve overshoot its target and come back.
            t.x1 = clamp01(p[0]);
            t.y1 = p[1];
            t.x2 = clamp01(p[2]);
            t.y2 = p[3];
            return t;
        }
        problem(at() + ".tween", "not a tween");
        return t;
    }

    // Reads the setup pose, whose fallbacks leave a bone unmoved: offsets and rotation 0, scales
    // and alpha 1, tint 255 in each channel. These values show through wherever an animation has
    // no keys for a channel.
    Pose pose(const json& b, const std::string& at) {
        Pose p{};
        p[X] = number(b, "x", 0, at);
        p[Y] = number(b, "y", 0, at);
        p[Rotation] = number(b, "rotation", 0, at);
        p[ScaleX] = number(b, "scale_x", 1, at);
        p[ScaleY] = number(b, "scale_y", 1, at);
        p[Alpha] = std::clamp(number(b, "alpha", 1, at), 0.0f, 1.0f);
        p[Red] = p[Green] = p[Blue] = 255;
        if (auto c = b.find("color"); c != b.end()) {
            float rgb[3];
            // Copies three values starting at Red, so Red, Green and Blue must stay next to each
            // other and in that order in Channel.
            if (colour(*c, rgb, at + ".color")) std::copy(rgb, rgb + 3, p.begin() + Red);
        }
        // Display and z are whole numbers stored as floats. Rounding goes down, so -0.5 becomes -1
        // and not 0.
        p[DisplayIndex] = std::floor(number(b, "display", 0, at));
        p[Z] = std::floor(number(b, "z", 0, at));
        return p;
    }

    // Returns a DisplayData even when the entry is faulty, with the fields that failed left at
    // their defaults. The caller stores it regardless, which keeps later displays at the positions
    // that display indices refer to.
    DisplayData display(const json& d, const std::string& at, const std::string& folder) {
        DisplayData out;
        if (!d.is_object()) {
            problem(at, "not an object");
            return out;
        }
        const std::string picture = text(d, "picture", at, true);
        // Pictures stay inside the asset folders.
        if (picture.find("..") != std::string::npos || picture[0] == '/' || picture.find('\\') != std::string::npos ||
            picture.find(':') != std::string::npos)
            problem(at + ".picture", "must be a plain name below the file's folder");
        else if (!picture.empty())
            out.picture = folder + picture;
        const float w = number(d, "width", 0, at), h = number(d, "height", 0, at);
        // Written as a negated test so that zero and negative sizes fail alike, as do the
        // fallbacks for missing ones.
        if (!(w > 0) || !(h > 0)) {
            problem(at + ".width", "a display needs a width and height above 0");
        } else {
            out.size = {w, h};
        }
        Pose p{};
        p[X] = number(d, "x", 0, at);
        p[Y] = number(d, "y", 0, at);
        p[Rotation] = number(d, "rotation", 0, at);
        p[ScaleX] = number(d, "scale_x", 1, at);
        p[ScaleY] = number(d, "scale_y", 1, at);
        const float px = number(d, "pivot_x", 0.5f, at), py = number(d, "pivot_y", 0.5f, at);
        Affine pivot;
        // The pivot is a fraction of the display's size, not a distance: a width of 100 with
        // pivot_x 0.5 gives an offset of -50. The size must therefore be settled before this
        // point.
        pivot.tx = -px * out.size.width;
        pivot.ty = -py * out.size.height;
        out.local = boneTransform(p) * pivot;
        return out;
    }

    // Keys in increasing frame; a colour key makes three channels at once.
    void timeline(const json& keys, Channel channel, BoneTrack& track, const std::string& at) {
        if (!keys.is_array()) {
            problem(at, "not a list of keys");
            return;
        }
        if (keys.size() > kMaxKeys) problem(at, "more than 100000 keys; the rest are dropped");
        // For colours the caller passes Red, which stands for all three channels here.
        const bool isColour = channel == Red;
        std::size_t n = 0;
        for (const json& k : keys) {
            // Counts entries read, not keys kept, so faulty entries use up the limit too.
            if (n++ >= kMaxKeys) break;
            // Built only when a problem is reported. Since n has already moved on, n - 1 is the
            // position of the current entry in the list.
            const auto here = [&] { return at + "[" + std::to_string(n - 1) + "]"; };
            if (!k.is_object()) {
                problem(here(), "not an object");
                continue;
            }
            auto f = k.find("frame");
            if (f == k.end() || !f->is_number() || !std::isfinite(f->get<double>()) || f->get<double>() < 0 ||
                f->get<double>() >= kMaxFrame) {
                problem(here() + ".frame", "missing or out of range");
                continue;
            }
            Key key;
            key.frame = static_cast<float>(f->get<double>());
            const Timeline& existing = track.channels[channel];
            // The comparison is with the last key that was kept. Equal frames are allowed and make
            // a jump: with values 0 and 5 both at frame 10, the track heads for 0 before frame 10
            // and shows 5 from frame 10 on. A colour needs only its Red timeline checked, as the
            // three receive the same frames.
            if (!existing.empty() && key.frame < existing.back().frame) {
                problem(here() + ".frame", "out of order; key dropped");
                continue;
            }
            key.tween = tween(k, here);
            auto v = k.find("value");
            if (v == k.end()) {
                problem(here() + ".value", "missing");
                continue;
            }
            if (isColour) {
                float rgb[3];
                // A colour that can't be read adds nothing to any channel, so the three timelines
                // keep equal length and matching frames.
                if (!colour(*v, rgb, here() + ".value")) continue;
                for (int c = 0; c < 3; ++c) {
                    key.value = rgb[c];
                    track.channels[Red + c].push_back(key);
                }
                continue;
            }
            if (!v->is_number() || !std::isfinite(v->get<double>()) || std::abs(v->get<double>()) >= kMaxMagnitude) {
                problem(here() + ".value", "not a number in range");
                continue;
            }
            key.value = static_cast<float>(v->get<double>());
            // Matches the rounding of the setup pose; samplePose also steps these channels, so no
            // value between two keys appears.
            if (channel == DisplayIndex || channel == Z) key.value = std::floor(key.value);
            if (channel == Alpha) key.value = std::clamp(key.value, 0.0f, 1.0f);
            track.channels[channel].push_back(key);
        }
    }

    // Adds one animation to arm. The bones of arm must be complete by now, and boneIndex must map
    // their names to positions in arm.bones.
    void animation(const json& m, ArmatureData& arm, const std::map<std::string, int>& boneIndex,
                   const std::string& at) {
        if (!m.is_object()) {
            problem(at, "not an object");
            return;
        }
        const std::string name = text(m, "name", at, true);
        if (name.empty()) return;
        if (arm.animations.count(name)) {
            problem(at + ".name", "'" + name.substr(0, 40) + "' appears twice; the first is kept");
            return;
        }
        // The name goes into the set as well as the map at the end of this method. There is no
        // return between the two, so they stay in step.
        arm.animationNames.insert(name);
        AnimationData a;
        a.name = name;
        // The limit is exclusive, so a rate must be above 0 and below 241; a rate outside that
        // becomes 24.
        a.frameRate = number(m, "frame_rate", 24, at, 241);
        if (!(a.frameRate > 0)) {
            problem(at + ".frame_rate", "must be above 0");
            a.frameRate = 24;
        }
        a.loop = flag(m, "loop", "lp", true, at);
        a.blend = number(m, "blend", 0, at, 3600);
        if (a.blend < 0) {
            problem(at + ".blend", "must not be negative");
            a.blend = 0;
        }
        // One track per bone, in the order of arm.bones, because samplePose pairs them by
        // position. A bone the animation doesn't mention keeps an empty track and so its setup
        // pose.
        a.tracks.resize(arm.bones.size());
        float lastFrame = 0;
        if (auto b = m.find("bones"); b != m.end()) {
            if (!b->is_object()) {
                problem(at + ".bones", "not an object of bone names");
            } else {
                static const std::pair<const char*, Channel> kProps[] = {{"x", X},
                                                                         {"y", Y},
                                                                         {"rotation", Rotation},
                                                                         {"scale_x", ScaleX},
                                                                         {"scale_y", ScaleY},
                                                                         {"alpha", Alpha},
                                                                         {"color", Red},
                                                                         {"display", DisplayIndex},
                                                                         {"z", Z}};
                for (auto it = b->begin(); it != b->end(); ++it) {
                    const std::string bat = at + ".bones." + it.key().substr(0, 40);
                    auto bi = boneIndex.find(it.key());
                    if (bi == boneIndex.end()) {
                        problem(bat, "no such bone");
                        continue;
                    }
                    if (!it->is_object()) {
                        problem(bat, "not an object of timelines");
                        continue;
                    }
                    BoneTrack& track = a.tracks[static_cast<std::size_t>(bi->second)];
                    for (const auto& [prop, channel] : kProps)
                        if (auto t = it->find(prop); t != it->end()) timeline(*t, channel, track, bat + "." + prop);
                    // Keys are kept in increasing frame, so the last one of a timeline is its
                    // latest. Dropped keys don't count towards the length.
                    for (const Timeline& tl : track.channels)
                        if (!tl.empty()) lastFrame = std::max(lastFrame, tl.back().frame);
                }
            }
        }
        const bool hasDuration = m.contains("duration") || m.contains("dr");
        // "duration" is preferred to "dr"; with neither, the last key sets the length, but never
        // below 1. Keys up to frame 30 give 30, and an animation without keys gives 1. A stated
        // duration shorter than the last key is kept as it is.
        a.duration = number(m, m.contains("duration") ? "duration" : "dr", std::max(1.0f, lastFrame), at, kMaxFrame);
        if (!(a.duration > 0)) {
            if (hasDuration) problem(at + ".duration", "must be above 0");
            a.duration = std::max(1.0f, lastFrame);
        }
        arm.animations.emplace(name, std::move(a));
    }

    // Returns null only when the name is missing or empty. Other faults give an armature with
    // whatever could be read, possibly without bones.
    std::shared_ptr<ArmatureData> armature(const json& a, const std::string& at, const std::string& folder) {
        auto arm = std::make_shared<ArmatureData>();
        arm->file = file_;
        arm->name = text(a, "name", at, true);
        if (arm->name.empty()) return nullptr;
        const json* bones = nullptr;
        if (auto b = a.find("bones"); b != a.end()) bones = &*b;
        if (!bones) return arm;  // older files name only their animations
        if (!bones->is_array()) {
            problem(at + ".bones", "not a list");
            return arm;
        }
        if (bones->size() > kMaxBones) problem(at + ".bones", "more than 512 bones; the rest are dropped");
        std::map<std::string, int> index;
        std::vector<std::string> parents;
        for (const json& b : *bones) {
            if (arm->bones.size() >= kMaxBones) break;
            const std::string bat = at + ".bones[" + std::to_string(arm->bones.size()) + "]";
            if (!b.is_object()) {
                problem(bat, "not an object");
                continue;
            }
            BoneData bone;
            bone.name = text(b, "name", bat, true);
            if (bone.name.empty()) continue;
            // Names must be unique because parents and animation tracks find a bone by name.
            if (index.count(bone.name)) {
                problem(bat + ".name", "'" + bone.name.substr(0, 40) + "' appears twice; the second is dropped");
                continue;
            }
            bone.setup = pose(b, bat);
            if (auto d = b.find("displays"); d != b.end()) {
                if (!d->is_array()) {
                    problem(bat + ".displays", "not a list");
                } else {
                    if (d->size() > kMaxDisplays) problem(bat + ".displays", "more than 64; the rest are dropped");
                    for (const json& one : *d) {
                        if (bone.displays.size() >= kMaxDisplays) break;
                        bone.displays.push_back(
                            display(one, bat + ".displays[" + std::to_string(bone.displays.size()) + "]", folder));
                    }
                }
            }
            // Pushed only after all checks that can drop the bone, so parents[i] belongs to
            // arm->bones[i]. The names are kept as text until every bone has an index.
            parents.push_back(text(b, "parent", bat, false));
            index[bone.name] = static_cast<int>(arm->bones.size());
            arm->bones.push_back(std::move(bone));
        }
        // Parents may come in any order; an unknown parent or a cycle makes a root.
        for (std::size_t i = 0; i < arm->bones.size(); ++i) {
            if (parents[i].empty()) continue;
            auto p = index.find(parents[i]);
            if (p == index.end()) {
                problem(at + ".bones." + arm->bones[i].name + ".parent", "no bone '" + parents[i].substr(0, 40) + "'");
                continue;
            }
            arm->bones[i].parent = p->second;
        }
        for (std::size_t i = 0; i < arm->bones.size(); ++i) {
            std::size_t steps = 0;
            // Walks up towards the root. Coming back to bone i shows a cycle through it; taking
            // more steps than there are bones shows that a cycle lies further up. With A under B
            // and B under A, A is checked first and made a root, and B then keeps A as its parent.
            for (int p = arm->bones[i].parent; p >= 0; p = arm->bones[static_cast<std::size_t>(p)].parent) {
                if (static_cast<std::size_t>(p) == i || ++steps > arm->bones.size()) {
                    problem(at + ".bones." + arm->bones[i].name + ".parent", "forms a cycle; made a root");
                    arm->bones[i].parent = -1;
                    break;
                }
            }
        }
        // Every parent before its children, so one pass composes the tree.
        std::vector<int> order;
        std::vector<char> placed(arm->bones.size(), 0);
        order.reserve(arm->bones.size());
        // Goes over the bones until all are placed, taking those whose parent is already in the
        // order. Each pass places at least one, because the loop above left every chain ending at
        // a root; with a cycle remaining this would not end. Bones listed as hand, arm, body, each
        // under the next, take three passes and give 2, 1, 0.
        while (order.size() < arm->bones.size()) {
            for (std::size_t i = 0; i < arm->bones.size(); ++i) {
                const int p = arm->bones[i].parent;
                if (!placed[i] && (p < 0 || placed[static_cast<std::size_t>(p)])) {
                    placed[i] = 1;
                    order.push_back(static_cast<int>(i));
                }
            }
        }
        arm->evalOrder = std::move(order);
        boneIndex_ = std::move(index);
        return arm;
    }

    std::map<std::string, int> boneIndex_;

private:
    std::string file_;
    ParseReport& report_;
};

}  // namespace

float ease(const Tween& tween, float s) {
    s = clamp01(s);
    switch (tween.kind) {
    // Holds the start value until the very end of the span.
    case TweenKind::Step: return s >= 1 ? 1.0f : 0.0f;
    case TweenKind::Linear: return s;
    case TweenKind::EaseIn: return s * s;
    case TweenKind::EaseOut: return 1 - (1 - s) * (1 - s);
    // Two parabolas that meet at s = 0.5, where both give 0.5. At s = 0.25 the first gives 0.125.
    case TweenKind::EaseInOut: return s < 0.5f ? 2 * s * s : 1 - 2 * (1 - s) * (1 - s);
    case TweenKind::Cubic: return cubicEase(tween, s);
    }
    return s;
}

// Needs the keys sorted by frame, which timeline() ensures. Outside the keys the nearest value is
// held, and an empty timeline gives 0, so callers that want the setup value must test for empty
// first.
float sample(const Timeline& keys, float frame, bool stepped) {
    if (keys.empty()) return 0;
    // Finds the first key strictly after the frame, so on a key's own frame that key is already
    // the left one, and among keys with equal frames the last wins.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame, [](float f, const Key& k) { return f < k.frame; });
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const Key& k = *(next - 1);
    const float span = next->frame - k.frame;
    if (stepped || k.tween.kind == TweenKind::Step || span <= 0) return k.value;
    // The left key's tween shapes the whole span up to the next key. With value 10 at frame 0 and
    // 30 at frame 20, frame 5 is a quarter of the way: linear gives 15, ease-in gives 10 + 20 *
    // 0.0625 = 11.25.
    return k.value + (next->value - k.value) * ease(k.tween, (frame - k.frame) / span);
}

Affine boneTransform(const Pose& p) {
    const float rad = -p[Rotation] * kDegToRad;  // positive degrees turn clockwise
    const float cs = std::cos(rad), sn = std::sin(rad);
    Affine t;
    // Each scale multiplies one axis of the rotation, so the bone is scaled along its own axes and
    // then turned. At 90 degrees and scale 1, a is 0 and b is -1: the x axis points down when y is
    // up, a clockwise turn.
    t.a = cs * p[ScaleX];
    t.b = sn * p[ScaleX];
    t.c = -sn * p[ScaleY];
    t.d = cs * p[ScaleY];
    t.tx = p[X];
    t.ty = p[Y];
    return t;
}

// The pointer leads into the animations of this object, so it is good only while the object lives
// and keeps that entry. An unknown name gives nullptr, which samplePose accepts.
const AnimationData* ArmatureData::animation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

// Fills out with one pose per bone, replacing what it held, so a caller can reuse the vector.
// Without an animation the result is the setup pose.
void ArmatureData::samplePose(const AnimationData* a, float frame, std::vector<Pose>& out) const {
    out.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        out[i] = bones[i].setup;
        if (!a || i >= a->tracks.size()) continue;
        const BoneTrack& track = a->tracks[i];
        for (int c = 0; c < kChannels; ++c)
            if (!track.channels[c].empty()) out[i][c] = sample(track.channels[c], frame, c == DisplayIndex || c == Z);
    }
}

std::vector<std::shared_ptr<ArmatureData>> parseExport(const std::string& text, const std::string& file,
                                                       const std::string& folder, ParseReport& report) {
    std::vector<std::shared_ptr<ArmatureData>> out;
    report = {};
    // Called with exceptions off, so malformed text comes back as a discarded value and is handled
    // by the test below.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        report.problems.push_back("(file): not a JSON object");
        return out;
    }
    Reader r(file, report);
    auto arms = j.find("armature_data");
    auto anims = j.find("animation_data");
    // One of the two lists is enough, since a file may hold only armatures or only animations.
    // Past this point the report counts as readable, whatever problems follow.
    if ((arms == j.end() || !arms->is_array()) && (anims == j.end() || !anims->is_array())) {
        report.problems.push_back("armature_data: missing");
        return out;
    }
    report.readable = true;
    // Shares its armatures with out, so animations added through this map show up in the result.
    // The second part of each entry is the bone index that animation() needs.
    std::map<std::string, std::pair<std::shared_ptr<ArmatureData>, std::map<std::string, int>>> byName;
    if (arms != j.end()) {
        if (!arms->is_array()) {
            r.problem("armature_data", "not a list");
        } else {
            std::size_t i = 0;
            for (const json& a : *arms) {
                const std::string at = "armature_data[" + std::to_string(i++) + "]";
                if (!a.is_object()) {
                    r.problem(at, "not an object");
                    continue;
                }
                auto arm = r.armature(a, at, folder);
                if (!arm) continue;
                if (byName.count(arm->name)) {
                    r.problem(at + ".name", "'" + arm->name.substr(0, 40) + "' appears twice; the first is kept");
                    continue;
                }
                byName[arm->name] = {arm, std::move(r.boneIndex_)};
                r.boneIndex_.clear();
                out.push_back(arm);
            }
        }
    }
    if (anims != j.end()) {
        if (!anims->is_array()) {
            r.problem("animation_data", "not a list");
        } else {
            std::size_t i = 0;
            for (const json& a : *anims) {
                const std::string at = "animation_data[" + std::to_string(i++) + "]";
                if (!a.is_object()) {
                    r.problem(at, "not an object");
                    continue;
                }
                const std::string name = r.text(a, "name", at, true);
                if (name.empty()) continue;
                // Several entries may carry the same name; their animations all go into the one
                // armature.
                auto found = byName.find(name);
                if (found == byName.end()) {
                    // Animations without bones: the names still count.
                    auto arm = std::make_shared<ArmatureData>();
                    arm->name = name;
                    arm->file = file;
                    // The bone index is empty here, so timelines for any bone are reported as
                    // having no such bone, while the animation's name, rate and length are kept.
                    found = byName.emplace(name, std::make_pair(arm, std::map<std::string, int>{})).first;
                    out.push_back(arm);
                }
                auto m = a.find("mov_data");
                if (m == a.end()) continue;
                if (!m->is_array()) {
                    r.problem(at + ".mov_data", "not a list");
                    continue;
                }
                if (m->size() > kMaxAnimations)
                    r.problem(at + ".mov_data", "more than 1000 animations; the rest are dropped");
                std::size_t k = 0;
                for (const json& mov : *m) {
                    // The limit applies to each mov_data list on its own, and faulty entries count
                    // towards it.
                    if (k >= kMaxAnimations) break;
                    r.animation(mov, *found->second.first, found->second.second,
                                at + ".mov_data[" + std::to_string(k++) + "]");
                }
            }
        }
    }
    return out;
}

}  // namespace engine::anim
