#include "engine/armature.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/director.h"
#include "engine/log.h"

namespace engine {
namespace {

std::string armatureNameOf(const std::string& file) {
    return std::filesystem::path(file).stem().string();
}

}  // namespace

// An exported file holds "animation_data": [{"name": armature, "mov_data":
// [{"name": animation}, ...]}, ...].
bool parseArmatureExport(const std::string& text, std::map<std::string, std::set<std::string>>& out) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    auto it = j.find("animation_data");
    if (it == j.end() || !it->is_array()) return false;
    for (const auto& a : *it) {
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) return false;
        auto& names = out[a["name"].get<std::string>()];
        if (auto m = a.find("mov_data"); m != a.end() && m->is_array())
            for (const auto& mov : *m)
                if (mov.is_object() && mov.contains("name") && mov["name"].is_string())
                    names.insert(mov["name"].get<std::string>());
    }
    return true;
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    const std::string name = armatureNameOf(file);
    if (files_.count(name)) return;
    files_[name] = false;
    auto path = director().fileUtils().fullPathFor(file);
    if (!path) return;   // no exported file: a placeholder cat is drawn
    std::ifstream in(*path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::map<std::string, std::set<std::string>> parsed;
    if (!parseArmatureExport(ss.str(), parsed)) {
        logWarning("armature: " + *path + " is not an exported animation file; using a placeholder");
        return;
    }
    for (auto& [k, v] : parsed) armatures_[k] = std::move(v);
    files_[name] = true;
}

bool ArmatureDataManager::isRegistered(const std::string& armature) const {
    return files_.count(armature) > 0 || armatures_.count(armature) > 0;
}

const std::set<std::string>* ArmatureDataManager::animationsOf(const std::string& armature) const {
    auto it = armatures_.find(armature);
    return it == armatures_.end() ? nullptr : &it->second;
}

Ptr<Armature> Armature::create(const std::string& name) {
    auto a = std::make_shared<Armature>();
    a->name_ = name;
    a->anchor_ = {0.5f, 0.5f};
    if (!director().armatures().isRegistered(name))
        logWarning("armature: '" + name + "' was not registered");
    if (auto e = director().textureCache().armatureEntry(name)) a->contentSize_ = e->size;
    else a->contentSize_ = {100, 100};
    return a;
}

void Armature::play(const std::string& animation) {
    animation_ = animation;
    startedAt_ = director().totalTime();
    const auto* known = director().armatures().animationsOf(name_);
    if (known && !known->count(animation))
        logWarning("armature: '" + name_ + "' has no animation '" + animation + "'");
}

void Armature::describe(nlohmann::json& out) const {
    Node::describe(out);
    out["armature"] = name_;
    out["animation"] = animation_;
    out["speed"] = speed_;
}

}  // namespace engine
