// The built armature files against the names the room plays: every trick,
// resting motion, pose, the walk and the teaser must be there under its exact
// name, loop (the room never restarts them), and really move.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_ARMATURE_DIR
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "room/data/idle_tables.h"
#include "room/data/trick_catalogue.h"
#include "tests/room/room_fixture.h"

namespace {

using nlohmann::json;

json readExport(const std::string& armature) {
    const std::string path = std::string(MOFUTAMA_ARMATURE_DIR) + "/" + armature + "/" + armature + ".ExportJson";
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path << " was not built";
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str(), nullptr, false);
}

// A pointer into `file` (json::value() would hand out copies).
const json* findAnimation(const json& file, const std::string& armature, const std::string& name) {
    const auto data = file.find("animation_data");
    if (data == file.end() || !data->is_array()) return nullptr;
    for (const auto& a : *data) {
        const auto movs = a.find("mov_data");
        if (a.value("name", "") != armature || movs == a.end() || !movs->is_array()) continue;
        for (const auto& m : *movs)
            if (m.value("name", "") == name) return &m;
    }
    return nullptr;
}

// Bones whose pose changes at some point of the animation: a timeline of
// position, rotation, scale, opacity or picture holding two different values.
std::set<std::string> movingBones(const json& animation) {
    std::set<std::string> out;
    const auto bones = animation.find("bones");
    if (bones == animation.end() || !bones->is_object()) return out;
    for (const auto& [bone, timelines] : bones->items())
        for (const char* property : {"x", "y", "rotation", "scale_x", "scale_y", "alpha", "display"}) {
            const auto it = timelines.find(property);
            if (it == timelines.end() || !it->is_array() || it->empty()) continue;
            const auto valueOf = [](const json& key) {
                return key.is_object() && key.contains("value") ? key["value"] : json();
            };
            const json first = valueOf((*it)[0]);
            for (const auto& key : *it)
                if (valueOf(key) != first) out.insert(bone);
        }
    return out;
}

struct Wanted {
    std::string armature, animation, playedBy;
};

class ArmatureFilesTest : public RoomTest {
protected:
    // Every animation the room can ask for, read from its own tables and, for
    // the walk and the teaser, from a live room.
    std::vector<Wanted> wanted() {
        std::vector<Wanted> w;
        for (const auto& t : tables::trickCatalogue)
            w.push_back({"catButterWhite", t.animation, std::string("trick ") + t.method});
        for (const auto& p : tables::taikiPicks) w.push_back({"catButterWhite", p.animation, "resting"});
        for (const auto& p : tables::tashiPicks) w.push_back({"catButterWhite", p.animation, "teaser pose"});
        GameLayer& r = enterRoom();
        w.push_back({r.catNode->armatureName(), r.catNode->animationName(), "walking cat"});
        w.push_back({r.jyarashiNode->armatureName(), r.jyarashiNode->animationName(), "teaser"});
        return w;
    }
};

TEST_F(ArmatureFilesTest, EveryAnimationTheRoomPlaysIsBuiltLoopsAndMoves) {
    std::map<std::string, json> files;
    const auto all = wanted();
    for (const auto& w : all) {
        SCOPED_TRACE(w.playedBy + ": " + w.armature + " / " + w.animation);
        if (!files.count(w.armature)) files[w.armature] = readExport(w.armature);
        ASSERT_TRUE(files[w.armature].is_object()) << "not an export file";
        const json* a = findAnimation(files[w.armature], w.armature, w.animation);
        if (!a) {
            ADD_FAILURE() << "not in the export file (names are case-sensitive)";
            continue;
        }
        EXPECT_TRUE(a->value("loop", false)) << "the room shows it until the next touch, so it must loop";
        EXPECT_GT(a->value("duration", 0.0), 1.0);
        const auto moving = movingBones(*a);
        EXPECT_GE(moving.size(), 3u) << "only " << moving.size() << " bones move";
    }
}

// A display the export names must have been drawn: its picture's source is
// in the art folder, and it carries the nominal size it is drawn at.
TEST(ArmatureFiles, EveryDisplayHasASourcePictureAndASize) {
    for (const std::string armature : {"catButterWhite", "catJyarashi"}) {
        const json file = readExport(armature);
        ASSERT_TRUE(file.is_object()) << armature;
        const auto art = std::filesystem::path(MOFUTAMA_SOURCE_DIR) / "assets/art/cat" / armature;
        for (const auto& arm : file["armature_data"])
            for (const auto& bone : arm["bones"])
                for (const auto& d : bone.value("displays", json::array())) {
                    const std::string picture = d.value("picture", "");
                    SCOPED_TRACE(armature + " bone " + bone.value("name", "") + " picture " + picture);
                    EXPECT_TRUE(
                        std::filesystem::exists(art / std::filesystem::path(picture).replace_extension(".svg")));
                    EXPECT_GT(d.value("width", 0.0), 0.0);
                    EXPECT_GT(d.value("height", 0.0), 0.0);
                }
    }
}

}  // namespace
#endif
