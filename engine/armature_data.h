#pragma once
// What an armature export file holds (docs/ANIMATION.md), read once per file
// and shared by every armature made from it, and the pure functions that
// turn it into a pose: tweens, timelines, world transforms.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Texture;

namespace anim {

enum class TweenKind : std::uint8_t { Step, Linear, EaseIn, EaseOut, EaseInOut, Cubic };

struct Tween {
    TweenKind kind = TweenKind::Linear;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;  // Cubic only
};

// The eased fraction for s in 0..1 (clamped).
float ease(const Tween& tween, float s);

// One bone property per channel. Colour is three channels of 0..255.
enum Channel : int { X, Y, Rotation, ScaleX, ScaleY, Alpha, Red, Green, Blue, DisplayIndex, Z, kChannels };

struct Key {
    float frame = 0;
    float value = 0;
    Tween tween;
};

using Timeline = std::vector<Key>;

// The timeline's value at `frame`; holds the first key before it and the
// last after it. Display and draw order never tween.
float sample(const Timeline& keys, float frame, bool stepped);

struct DisplayData {
    std::string picture;               // as the texture cache names it: relative to the asset folders
    Size size;                         // nominal, design units
    Affine local;                      // picture box (0,0)-(w,h) into the bone's space, pivot and offset included
    std::shared_ptr<Texture> texture;  // filled in when the file is registered
};

using Pose = std::array<float, kChannels>;

struct BoneData {
    std::string name;
    int parent = -1;  // always a bone listed before this one
    Pose setup{};
    std::vector<DisplayData> displays;
};

struct BoneTrack {
    std::array<Timeline, kChannels> channels;
};

struct AnimationData {
    std::string name;
    float frameRate = 24;
    float duration = 1;  // frames
    bool loop = true;
    float blend = 0;  // seconds
    // One per bone (same index); a bone the animation does not name has an empty track.
    std::vector<BoneTrack> tracks;
};

struct ArmatureData {
    std::string name;
    std::string file;  // the file it came from, for warnings
    std::vector<BoneData> bones;
    std::vector<int> evalOrder;  // every parent before its children
    std::map<std::string, AnimationData> animations;
    std::set<std::string> animationNames;

    const AnimationData* animation(const std::string& name) const;
    // The pose of every bone at `frame` of `animation` (nullptr: the setup pose).
    void samplePose(const AnimationData* animation, float frame, std::vector<Pose>& out) const;
};

// The bone's transform in its parent's space.
Affine boneTransform(const Pose& p);

// Limits a file keeps to; beyond them the reader keeps what it can.
inline constexpr std::size_t kMaxBones = 512;
inline constexpr std::size_t kMaxDisplays = 64;
inline constexpr std::size_t kMaxKeys = 100000;
inline constexpr std::size_t kMaxAnimations = 1000;
inline constexpr double kMaxMagnitude = 1e6;
inline constexpr double kMaxFrame = 1e7;

struct ParseReport {
    bool readable = false;              // false: not an export file at all
    std::vector<std::string> problems;  // "field: what is wrong", in file order
};

// Reads every armature of an export file. `folder` is the export file's
// folder as the game names it ("catButterWhite/"), prefixed to picture
// names. Never throws; what cannot be read takes its default.
std::vector<std::shared_ptr<ArmatureData>> parseExport(const std::string& text, const std::string& file,
                                                       const std::string& folder, ParseReport& report);

}  // namespace anim
}  // namespace engine
