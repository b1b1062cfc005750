#pragma once
// Skeletal animations from exported JSON files. The engine only needs the
// armature's name, its animation names and a size; frames are the renderer's
// business.
#include <map>
#include <set>
#include <string>

#include "engine/node.h"

namespace engine {

class ArmatureDataManager {
public:
    // Registers an exported file. When the file exists its armature and
    // animation names are read; a missing file is fine (placeholder cat).
    void addArmatureFileInfo(const std::string& file);
    bool isRegistered(const std::string& armature) const;
    // Known animation names, empty when the file was not found.
    const std::set<std::string>* animationsOf(const std::string& armature) const;
    void clear() { armatures_.clear(); files_.clear(); }

private:
    std::map<std::string, std::set<std::string>> armatures_;
    std::map<std::string, bool> files_;   // armature name -> file was read
};

// Reads armature name -> animation names from an exported file's text; false
// on text that isn't such a file.
bool parseArmatureExport(const std::string& text, std::map<std::string, std::set<std::string>>& out);

class Armature : public Node {
public:
    static Ptr<Armature> create(const std::string& name);
    // Plays a named animation with its own blend time and loop setting.
    void play(const std::string& animation);
    void setSpeedScale(float s) { speed_ = s; }
    float speedScale() const { return speed_; }
    const std::string& armatureName() const { return name_; }
    const std::string& animationName() const { return animation_; }
    // Simulated seconds when the animation started, for the renderer.
    double startedAt() const { return startedAt_; }
    const char* kind() const override { return "armature"; }
    void describe(nlohmann::json& out) const override;

private:
    std::string name_, animation_;
    float speed_ = 1;
    double startedAt_ = 0;
};

}  // namespace engine
