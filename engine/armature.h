#pragma once
// Skeletal animations from export files (docs/ANIMATION.md). A file is read
// once when it is registered and shared by every armature made from it; an
// armature plays one animation at a time, cross-fading from the pose that
// was showing, on the frame clock it is handed (its services' by default).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/armature_data.h"
#include "engine/node.h"

namespace engine {

class FileUtils;
class FrameClock;
class Services;
class TextureCache;

class ArmatureDataManager {
public:
    // Files are found through `files`; their pictures come from `textures`.
    ArmatureDataManager(FileUtils& files, TextureCache& textures) : files_(files), textures_(textures) {}
    // Registers an export file by its asset name. A missing file is fine (a
    // placeholder box is drawn); a damaged one is read as far as it goes,
    // with one warning naming the file and the first bad field.
    void addArmatureFileInfo(const std::string& file);
    // Reads an export file's text as if it had been found under `file`.
    void addArmatureText(const std::string& file, const std::string& text);
    bool isRegistered(const std::string& armature) const;
    // Known animation names, nullptr when no file with the armature was read.
    const std::set<std::string>* animationsOf(const std::string& armature) const;
    std::shared_ptr<const anim::ArmatureData> data(const std::string& armature) const;
    // True the first time an (armature, animation) pair is reported missing.
    bool firstWarning(const std::string& armature, const std::string& animation);
    void clear();

private:
    std::map<std::string, std::shared_ptr<const anim::ArmatureData>> armatures_;
    FileUtils& files_;
    TextureCache& textures_;
    std::map<std::string, bool> read_;  // armature name from the file name -> read
    std::set<std::pair<std::string, std::string>> warned_;
};

class Armature : public Node {
public:
    // Data, pictures and the clock come from `services`, and it runs on them.
    static Ptr<Armature> create(Services& services, const std::string& name);
    // Plays on another clock from now on: the play position never jumps.
    void setClock(const FrameClock& clock);
    // Plays a named animation with its own blend time and loop setting.
    void play(const std::string& animation);
    // Moves the play position to `frame` of the current animation and ends
    // any blend (previews and tests look at one frame).
    void seek(float frame);
    // Changes speed from now on: the play position never jumps.
    void setSpeedScale(float s);
    float speedScale() const { return speed_; }
    const std::string& armatureName() const { return name_; }
    // The animation last asked for, known or not.
    const std::string& animationName() const { return animation_; }
    // Play position in frames (wrapped or held), 0 without an animation.
    float currentFrame() const;
    // True while the pose still cross-fades from the previous one.
    bool isBlending() const;
    // Playing a known animation (not holding a pose for an unknown one).
    bool isPlaying() const { return current_ != nullptr; }
    // The file's data, shared by every armature of the same name.
    const anim::ArmatureData* data() const { return data_.get(); }
    bool hasFrames() const { return data_ && !data_->bones.empty(); }

    // Each bone's world transform in armature space (origin at the box's
    // centre, y up), alpha and tint, for the engine's present time;
    // computed at most once per frame.
    struct BoneState {
        Affine world;
        float alpha = 1;
        Color3B tint;
        int display = -1;
        int z = 0;
    };
    const std::vector<BoneState>& bones() const;
    // Bone indices in drawing order.
    const std::vector<int>& drawOrder() const;

    const char* kind() const override { return "armature"; }
    void describe(nlohmann::json& out) const override;
    void emit(render::DrawList& out, const render::DrawState& state) const override;

private:
    double now() const;
    double rawFrames() const;  // frames since play, unwrapped
    double blendFrames() const;
    void evaluate() const;
    void emitPlaceholder(render::DrawList& out, const render::DrawState& state) const;

    std::string name_, animation_;
    std::shared_ptr<const anim::ArmatureData> data_;
    ArmatureDataManager* manager_ = nullptr;
    const FrameClock* clock_ = nullptr;
    Color3B placeholderFill_{220, 220, 220};
    const anim::AnimationData* current_ = nullptr;
    float speed_ = 1;
    // Play position = baseFrames_ + (now - baseTime_) * speed * rate.
    double baseFrames_ = 0, baseTime_ = 0;
    std::vector<anim::Pose> from_;  // the pose a blend starts from
    bool blendingFrom_ = false;
    std::vector<anim::Pose> held_;  // the pose kept for an unknown animation

    mutable double evaluatedAt_ = -1;
    mutable std::vector<anim::Pose> pose_;
    mutable std::vector<BoneState> world_;
    mutable std::vector<int> order_;
};

}  // namespace engine
