// The diary's pictures against the tricks they show: each entry's picture is
// composed from its own trick's animation, at a frame where that trick's props
// are on show, is built at twice its nominal size, and is not a copy of
// another entry's picture.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_ARMATURE_DIR
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/armature_data.h"
#include "room/data/diary_entries.h"
#include "room/data/trick_catalogue.h"

#ifdef MOFUTAMA_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#endif

namespace {

using nlohmann::json;
namespace fs = std::filesystem;
namespace anim = engine::anim;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const fs::path kSources = fs::path(MOFUTAMA_SOURCE_DIR) / "assets/animation/catButterWhite";
const fs::path kBuilt = fs::path(MOFUTAMA_ARMATURE_DIR);

std::shared_ptr<anim::ArmatureData> builtCat(anim::ParseReport& report) {
    const std::string text = readFile(kBuilt / "catButterWhite/catButterWhite.ExportJson");
    for (auto& a : anim::parseExport(text, "catButterWhite.ExportJson", "catButterWhite/", report))
        if (a->name == "catButterWhite") return a;
    return nullptr;
}

// Width and height from a PNG's header; {0, 0} when it is not a PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& bytes) {
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
    const auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

TEST(DiaryPictures, TheBuiltCatReadsWithoutAWarning) {
    anim::ParseReport report;
    ASSERT_TRUE(builtCat(report));
    EXPECT_TRUE(report.readable);
    for (const auto& p : report.problems) ADD_FAILURE() << p;
}

// The picture of an entry comes from the animation the room plays for the
// entry's trick, and at its chosen frame some of that trick's own props show:
// a still of the bare cat, or of another trick, would not match what the
// player saw under the hiding places.
TEST(DiaryPictures, EachEntryIsDrawnFromItsOwnTrickWithItsProps) {
    anim::ParseReport report;
    const auto cat = builtCat(report);
    ASSERT_TRUE(cat);
    std::map<std::string, int> boneIndex;
    for (std::size_t i = 0; i < cat->bones.size(); ++i) boneIndex[cat->bones[i].name] = static_cast<int>(i);
    // The export file notes, per animation, the slot bone that holds each prop.
    const json built = json::parse(readFile(kBuilt / "catButterWhite/catButterWhite.ExportJson"), nullptr, false);
    ASSERT_TRUE(built.is_object());
    std::map<std::string, json> slotsOf;
    for (const auto& m : built["animation_data"][0]["mov_data"])
        slotsOf[m.value("name", "")] = m.contains("props") ? m["props"] : json::object();

    for (const TrickInfo& entry : tables::trickCatalogue) {
        const TrickInfo* trick = &entry;
        SCOPED_TRACE(std::string(entry.diary.picture) + " / " + trick->animation);
        const fs::path source = kSources / "tricks" / (std::string(trick->animation) + ".json");
        const json src = json::parse(readFile(source), nullptr, false);
        ASSERT_TRUE(src.is_object()) << source.filename() << " is missing or not JSON";
        const json diary = src.value("diary", json::object());
        EXPECT_EQ(diary.value("name", ""), entry.diary.picture) << "the trick's still is filed under another name";

        const anim::AnimationData* animation = cat->animation(trick->animation);
        ASSERT_TRUE(animation);
        const float frame = diary.value("frame", 0.0f);
        EXPECT_GE(frame, 0.0f);
        EXPECT_LE(frame, animation->duration);

        std::vector<anim::Pose> pose;
        cat->samplePose(animation, frame, pose);
        // Opacity multiplies down the tree, as the player draws it.
        const std::function<float(int)> alphaOf = [&](int i) {
            return i < 0 ? 1.0f : pose[i][anim::Alpha] * alphaOf(cat->bones[i].parent);
        };
        int propsShown = 0;
        for (const auto& bone : src.value("bones", json::array())) {
            const auto& slots = slotsOf[trick->animation];
            const std::string name = bone.value("name", "");
            const auto it = boneIndex.find(slots.value(name, name));
            ASSERT_NE(it, boneIndex.end()) << bone.value("name", "") << " is not in the export file";
            const int shown = static_cast<int>(pose[it->second][anim::DisplayIndex]);
            if (shown >= 0 && shown < static_cast<int>(cat->bones[it->second].displays.size()) &&
                alphaOf(it->second) > 0.05f)
                ++propsShown;
        }
        EXPECT_GE(propsShown, 1) << "at frame " << frame << " none of the trick's props is on show";
    }
}

TEST(DiaryPictures, BuiltAtTwiceTheirNominalSizeAndNoTwoAlike) {
    const json manifest = json::parse(readFile(fs::path(MOFUTAMA_SOURCE_DIR) / "assets/manifest.json"), nullptr, false);
    ASSERT_TRUE(manifest.is_object());
    std::map<std::size_t, std::string> seen;
    std::vector<std::string> pictures;
    for (const TrickInfo& entry : tables::trickCatalogue) pictures.push_back(entry.diary.picture);
    pictures.push_back(tables::hiddenPicture);
    for (const std::string& picture : pictures) {
        SCOPED_TRACE(picture);
        const std::string bytes = readFile(kBuilt / picture);
        ASSERT_FALSE(bytes.empty()) << "not built";
        const json& nominal = manifest["images"][picture];
        ASSERT_TRUE(nominal.is_object()) << "no manifest entry";
        const auto [w, h] = pngSize(bytes);
        EXPECT_EQ(w, 2 * nominal.value("w", 0u));
        EXPECT_EQ(h, 2 * nominal.value("h", 0u));
        const auto [other, fresh] = seen.emplace(std::hash<std::string>{}(bytes), picture);
        EXPECT_TRUE(fresh) << "the same picture as " << other->second;
    }
}

#ifdef MOFUTAMA_ART_RENDERED
// The parts are found where the export file names them, relative to its own
// folder ("catButterWhite/body.png"); a part rendered anywhere else is drawn
// as a grey box in the room.
TEST(DiaryPictures, EveryPartTheCatNamesIsRenderedBesideItsExportFile) {
    anim::ParseReport report;
    const auto cat = builtCat(report);
    ASSERT_TRUE(cat);
    std::set<std::string> pictures;
    for (const auto& bone : cat->bones)
        for (const auto& d : bone.displays) pictures.insert(d.picture);
    ASSERT_FALSE(pictures.empty());
    for (const std::string& picture : pictures) {
        EXPECT_EQ(picture.rfind("catButterWhite/", 0), 0u) << picture;
        EXPECT_NE(pngSize(readFile(kBuilt / picture)).first, 0u) << picture << " was not rendered there";
    }
}
#endif

#ifdef MOFUTAMA_HAVE_SDL
// Each picture really holds the cat: a good share of its opaque pixels are
// the warm dark outline every part is drawn with, which an empty frame or a
// flat placeholder lacks.
TEST(DiaryPictures, EachPictureShowsTheOutlinedCat) {
    for (const TrickInfo& entry : tables::trickCatalogue) {
        SCOPED_TRACE(entry.diary.picture);
        SDL_Surface* loaded = IMG_Load((kBuilt / entry.diary.picture).string().c_str());
        ASSERT_TRUE(loaded) << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_TRUE(s);
        int opaque = 0, outline = 0;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                const Uint8* p = row + 4 * x;
                if (p[3] < 200) continue;
                ++opaque;
                if (std::abs(p[0] - 0x5B) < 24 && std::abs(p[1] - 0x46) < 24 && std::abs(p[2] - 0x36) < 24) ++outline;
            }
        }
        SDL_UnlockSurface(s);
        const int area = s->w * s->h;
        SDL_FreeSurface(s);
        EXPECT_GT(opaque, area * 9 / 10) << "the backdrop fills the frame";
        EXPECT_GT(outline, area / 50) << "too little outline for a drawn cat";
    }
}
#endif

}  // namespace
#endif
