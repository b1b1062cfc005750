/*
 * Reads armature exports and plays, poses and draws them. ArmatureDataManager parses the files,
 * fetches their textures and keeps the results by armature name; Armature::create looks its data
 * up there, so files should be added first. An Armature counts no frames: its position follows
 * from the clock, a base time and frame, the speed and the frame rate. evaluate() turns that into
 * bone states when emit(), bones() or drawOrder() asks, once per clock time. Whatever changes
 * playback resets evaluatedAt_, so that a pose cached for the same time is not reused.
 */
#include "engine/armature.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/armature_data.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/render/draw_list.h"
#include "engine/services.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

// "anim/cat.json" gives "cat": folder and last extension are dropped.
std::string armatureNameOf(const std::string& file) { return std::filesystem::path(file).stem().string(); }

// "anim/cat.json" gives "anim/", and a bare "cat.json" gives an empty string, so the result can be
// put straight before a picture's name.
std::string folderOf(const std::string& file) {
    const std::string parent = std::filesystem::path(file).parent_path().generic_string();
    return parent.empty() ? std::string() : parent + "/";
}

// Play positions are kept to a ten-thousandth of a frame, so sums of the
// frame interval land on whole frames instead of a hair before them.
double snapFrames(double f) { return std::round(f * 1e4) / 1e4; }

// Rounds to nearest and holds the ends: 100.4 gives 100, 300 gives 255.
std::uint8_t toByte(float v) { return v <= 0 ? 0 : (v >= 255 ? 255 : static_cast<std::uint8_t>(v + 0.5f)); }

}  // namespace

void ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    const std::string name = armatureNameOf(file);
    // One attempt per stem: a second call does nothing, even if the first found no file or the
    // folder differs.
    if (read_.count(name)) return;
    // Entered before the search, so a missing file still counts as registered and create() does
    // not warn about it.
    read_[name] = false;
    auto path = files_.fullPathFor(file);
    if (!path) return;  // no export file: a placeholder box is drawn
    std::ifstream in(*path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    addArmatureText(file, ss.str());
}

// Has no check for an earlier read, so a repeated call replaces the armatures of the same name. An
// Armature already created keeps the data it holds.
void ArmatureDataManager::addArmatureText(const std::string& file, const std::string& text) {
    const std::string name = armatureNameOf(file);
    read_[name] = false;
    anim::ParseReport report;
    auto parsed = anim::parseExport(text, file, folderOf(file), report);
    // Pictures come from the texture cache, at the size the file gives them.
    for (auto& arm : parsed) {
        for (auto& bone : arm->bones) {
            for (std::size_t i = 0; i < bone.displays.size(); ++i) {
                auto& d = bone.displays[i];
                if (d.picture.empty()) continue;
                d.texture = textures_.addPicture(d.picture, d.size);
                if (d.texture && d.texture->placeholder)
                    report.problems.push_back("bones." + bone.name + ".displays[" + std::to_string(i) +
                                              "].picture: no file '" + d.picture + "'");
            }
        }
        // Keyed by the name inside the export, which may differ from the file's stem, and one file
        // may bring several. isRegistered() therefore looks in both maps.
        armatures_[arm->name] = arm;
    }
    if (!report.readable) {
        logWarning("armature: " + file + " is not an export file (" +
                   (report.problems.empty() ? std::string("unreadable") : report.problems.front()) +
                   "); using a placeholder");
        return;
    }
    read_[name] = true;
    // Logs the first problem and only counts the rest: three problems end in "(and 2 more)".
    if (!report.problems.empty()) {
        std::string more;
        if (report.problems.size() > 1) more = " (and " + std::to_string(report.problems.size() - 1) + " more)";
        logWarning("armature: " + file + ": " + report.problems.front() + more);
    }
}

bool ArmatureDataManager::isRegistered(const std::string& armature) const {
    return read_.count(armature) > 0 || armatures_.count(armature) > 0;
}

// Null for an armature without data. The set lives inside that data, so the pointer must not be
// kept past a clear() or a new read.
const std::set<std::string>* ArmatureDataManager::animationsOf(const std::string& armature) const {
    auto it = armatures_.find(armature);
    return it == armatures_.end() ? nullptr : &it->second->animationNames;
}

std::shared_ptr<const anim::ArmatureData> ArmatureDataManager::data(const std::string& armature) const {
    auto it = armatures_.find(armature);
    return it == armatures_.end() ? nullptr : it->second;
}

bool ArmatureDataManager::firstWarning(const std::string& armature, const std::string& animation) {
    // insert() reports true only for a pair not seen before, so each missing animation is logged
    // once until clear().
    return warned_.insert({armature, animation}).second;
}

void ArmatureDataManager::clear() {
    armatures_.clear();
    read_.clear();
    warned_.clear();
}

Ptr<Armature> Armature::create(Services& services, const std::string& name) {
    auto a = std::make_shared<Armature>();
    a->useServices(services);
    a->name_ = name;
    a->anchor_ = {0.5f, 0.5f};
    a->manager_ = &services.armatures();
    a->clock_ = &services;
    if (!a->manager_->isRegistered(name)) logWarning("armature: '" + name + "' was not registered");
    // Null when nothing is kept under this name; play() and evaluate() both allow for that.
    a->data_ = a->manager_->data(name);
    // The box the game's contact checks use: the manifest's, whatever the animation does.
    if (auto e = services.textureCache().armatureEntry(name)) {
        a->contentSize_ = e->size;
        a->placeholderFill_ = e->color;
    } else {
        a->contentSize_ = {100, 100};
    }
    // now() reads clock_, which therefore has to be set before this.
    a->baseTime_ = a->now();
    return a;
}

void Armature::setClock(const FrameClock& clock) {
    // Read with the old clock, before the switch: an animation at frame 12 carries on from 12,
    // however far apart the two clocks are.
    if (current_) baseFrames_ = rawFrames();
    clock_ = &clock;
    baseTime_ = now();
    evaluatedAt_ = -1;
}

double Armature::now() const { return clock_->totalTime(); }

// Frames since the animation's start, neither wrapped nor clamped; currentFrame() does that. From
// base 0, half a second at speed 1 and 24 frames a second gives 12. A negative speed can take it
// below 0.
double Armature::rawFrames() const {
    if (!current_) return 0;
    return snapFrames(baseFrames_ + (now() - baseTime_) * speed_ * current_->frameRate);
}

void Armature::play(const std::string& animation) {
    animation_ = animation;
    const anim::AnimationData* next = data_ ? data_->animation(animation) : nullptr;
    if (!next) {
        // Keep whatever shows now; without a file there is nothing to check against.
        if (data_ && manager_->firstWarning(name_, animation))
            logWarning("armature: '" + name_ + "' has no animation '" + animation + "'");
        if (data_ && current_) {
            // Has to run while current_ is still set, so that held_ gets the pose of this very
            // moment.
            evaluate();
            held_ = pose_;
        }
        current_ = nullptr;
        blendingFrom_ = false;
        evaluatedAt_ = -1;
        return;
    }
    if (next->blend > 0 && (current_ || !held_.empty())) {
        // Also samples the old animation before current_ changes. If that one was itself still
        // blending, the mixed pose is the new starting point and nothing jumps. With nothing shown
        // before, the new animation starts without a blend.
        evaluate();
        from_ = pose_;
        blendingFrom_ = true;
    } else {
        blendingFrom_ = false;
    }
    // Cleared only now, because the evaluate() above may have read it.
    held_.clear();
    current_ = next;
    baseFrames_ = 0;
    baseTime_ = now();
    evaluatedAt_ = -1;
}

// The frame may lie outside the animation, since currentFrame() wraps or clamps it. A running
// blend is dropped, so the sought pose shows unmixed.
void Armature::seek(float frame) {
    if (!current_ || !std::isfinite(frame)) return;
    baseFrames_ = frame;
    baseTime_ = now();
    blendingFrom_ = false;
    evaluatedAt_ = -1;
}

void Armature::setSpeedScale(float s) {
    if (!std::isfinite(s)) return;
    // Fixes the frames played so far at the old speed. After one second at 24 frames a second,
    // doubling the speed goes on from frame 24 instead of jumping to 48.
    if (current_) baseFrames_ = rawFrames();
    baseTime_ = now();
    speed_ = s;
    evaluatedAt_ = -1;
}

double Armature::blendFrames() const {
    // The blend is in seconds: 0.2 at 24 frames a second is 4.8 frames.
    return current_ ? snapFrames(static_cast<double>(current_->blend) * current_->frameRate) : 0;
}

float Armature::currentFrame() const {
    if (!current_) return 0;
    const double raw = rawFrames(), d = current_->duration;
    if (current_->loop) {
        double f = std::fmod(raw, d);
        // fmod keeps the sign, so playing backwards needs the shift: with 24 frames, -5 becomes
        // 19, while 50 becomes 2.
        if (f < 0) f += d;
        // Snapping can round up to the duration itself, which is frame 0 again.
        return static_cast<float>(snapFrames(f) >= d ? 0 : snapFrames(f));
    }
    return static_cast<float>(std::clamp(raw, 0.0, d));
}

bool Armature::isBlending() const {
    if (!current_ || !blendingFrom_ || current_->blend <= 0) return false;
    // The absolute value lets a blend also run out when the animation plays backwards.
    return std::abs(rawFrames()) < blendFrames();
}

void Armature::evaluate() const {
    const double t = now();
    // Several calls at one clock time share one evaluation.
    if (evaluatedAt_ == t) return;
    evaluatedAt_ = t;
    if (!data_) {
        pose_.clear();
        world_.clear();
        order_.clear();
        return;
    }
    if (current_) {
        data_->samplePose(current_, currentFrame(), pose_);
        if (isBlending()) {
            // The share of the new animation: 1.2 of 4.8 frames gives 0.25. isBlending() is true
            // only below blendFrames(), so the divisor is above zero.
            const float w = static_cast<float>(std::abs(rawFrames()) / blendFrames());
            for (std::size_t i = 0; i < pose_.size() && i < from_.size(); ++i) {
                for (int c = 0; c < anim::kChannels; ++c) {
                    // A picture index or a z has no meaningful value in between, so both switch
                    // over halfway through the blend.
                    if (c == anim::DisplayIndex || c == anim::Z) {
                        if (w < 0.5f) pose_[i][c] = from_[i][c];
                    } else {
                        pose_[i][c] = from_[i][c] + (pose_[i][c] - from_[i][c]) * w;
                    }
                }
            }
        }
    } else if (held_.size() == data_->bones.size()) {
        pose_ = held_;
    } else {
        data_->samplePose(nullptr, 0, pose_);
    }
    const auto& bones = data_->bones;
    world_.resize(bones.size());
    // evalOrder has to list parents before their children, since the parent's finished state is
    // read from world_ here.
    for (int i : data_->evalOrder) {
        const auto ui = static_cast<std::size_t>(i);
        const anim::Pose& p = pose_[ui];
        BoneState& b = world_[ui];
        const Affine local = anim::boneTransform(p);
        float alpha = p[anim::Alpha], r = p[anim::Red], g = p[anim::Green], bl = p[anim::Blue];
        if (const int parent = bones[ui].parent; parent >= 0) {
            const BoneState& up = world_[static_cast<std::size_t>(parent)];
            b.world = up.world * local;
            alpha *= up.alpha;
            // Tints multiply down the chain: red 200 under a parent at 128 gives about 100. Alpha
            // does the same.
            r *= up.tint.r / 255.0f;
            g *= up.tint.g / 255.0f;
            bl *= up.tint.b / 255.0f;
        } else {
            b.world = local;
        }
        b.alpha = std::clamp(alpha, 0.0f, 1.0f);
        b.tint = {toByte(r), toByte(g), toByte(bl)};
        b.display = static_cast<int>(p[anim::DisplayIndex]);
        b.z = static_cast<int>(p[anim::Z]);
    }
    // Draw order: by z, then by the file's order. It rarely changes from one
    // frame to the next, so the last order is checked before it is sorted.
    auto before = [&](int a, int b) {
        const int za = world_[static_cast<std::size_t>(a)].z, zb = world_[static_cast<std::size_t>(b)].z;
        // The index breaks ties, so equal z values come out the same way every time although
        // std::sort is not stable.
        return za < zb || (za == zb && a < b);
    };
    if (order_.size() != bones.size()) {
        order_.resize(bones.size());
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    }
    if (!std::is_sorted(order_.begin(), order_.end(), before)) std::sort(order_.begin(), order_.end(), before);
}

// The reference is to the cached states, which a later evaluation overwrites.
const std::vector<Armature::BoneState>& Armature::bones() const {
    evaluate();
    return world_;
}

const std::vector<int>& Armature::drawOrder() const {
    evaluate();
    return order_;
}

void Armature::emit(render::DrawList& out, const render::DrawState& s) const {
    if (!hasFrames()) {
        emitPlaceholder(out, s);
        return;
    }
    evaluate();
    // Bones are placed around the centre of the content box, so a 100x100 box moves them by 50,
    // 50.
    Affine origin;
    origin.tx = contentSize_.width / 2;
    origin.ty = contentSize_.height / 2;
    const Affine toDesign = s.toDesign * origin;
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order_) {
        const auto ui = static_cast<std::size_t>(i);
        const BoneState& b = world_[ui];
        const auto& displays = data_->bones[ui].displays;
        // An index below zero or past the list means the bone shows nothing at this moment.
        if (b.display < 0 || static_cast<std::size_t>(b.display) >= displays.size()) continue;
        const anim::DisplayData& d = displays[static_cast<std::size_t>(b.display)];
        const float alpha = b.alpha * s.alpha;
        if (!d.texture || d.size.width <= 0 || alpha <= 0) continue;
        // Applied from right to left: the picture's place on its bone, the bone in the armature,
        // the shift to the centre, then the node.
        const Affine m = toDesign * b.world * d.local;
        const Color3B c = render::multiply(b.tint, s.tint);
        const std::uint8_t a = render::alphaByte(alpha);
        if (a == 0) continue;
        const float w = d.size.width, h = d.size.height;
        // The lower corners take v 1 and the upper ones v 0, because y points up here while a
        // texture's rows run down.
        const render::Vertex v[4] = {{m.apply({0, 0}), {0, 1}, c.r, c.g, c.b, a},
                                     {m.apply({w, 0}), {1, 1}, c.r, c.g, c.b, a},
                                     {m.apply({w, h}), {1, 0}, c.r, c.g, c.b, a},
                                     {m.apply({0, h}), {0, 0}, c.r, c.g, c.b, a}};
        out.addTriangles(d.texture, v, 4, kQuad, 6);
    }
}

void Armature::emitPlaceholder(render::DrawList& out, const render::DrawState& s) const {
    // No frames: an outlined box in the manifest's colour that says what it would play.
    const Color3B fill = render::multiply(placeholderFill_, s.tint);
    // The outline is the fill at 45 percent: 200 becomes 90.
    const Color3B ink{static_cast<std::uint8_t>(fill.r * 45 / 100), static_cast<std::uint8_t>(fill.g * 45 / 100),
                      static_cast<std::uint8_t>(fill.b * 45 / 100)};
    const float W = contentSize_.width, H = contentSize_.height;
    // Three percent of the shorter side, but at least 1.5: 3 for a 100x100 box, 1.5 for 40x40.
    const float edge = std::max(1.5f, std::min(W, H) * 0.03f);
    // The whole box in the dark colour first; the smaller fill over it leaves the outline showing.
    out.addFill(s.toDesign, {0, 0, W, H}, ink, s.alpha);
    out.addFill(s.toDesign, {edge, edge, W - 2 * edge, H - 2 * edge}, fill, s.alpha);
    render::TextRun run;
    run.text = animation_.empty() ? name_ : name_ + "\n" + animation_;
    run.size = 14;
    run.align = TextAlign::Center;
    run.color = {60, 50, 50};
    run.outline = 1;
    run.outlineColor = {255, 255, 255};
    run.screenSized = true;
    out.addText(s.toDesign, {0, 0, W, H}, std::move(run), s.alpha);
}

void Armature::describe(nlohmann::json& out) const {
    Node::describe(out);
    out["armature"] = name_;
    out["animation"] = animation_;
    out["speed"] = speed_;
    out["playing"] = isPlaying();
    // Two decimals are kept, so 12.3456 is reported as 12.35.
    out["frame"] = std::round(static_cast<double>(currentFrame()) * 100) / 100;
    out["blending"] = isBlending();
}

}  // namespace engine
