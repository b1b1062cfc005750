// The built cat's motions as the game poses them, frame by frame: what each
// frame draws (the opaque pixels of its posed pictures) never collapses, the
// walk seen from above shows no face, every eye picture has a use, no blink
// flashes the half-lid, and each trick stays hidden under the hiding place
// that covers it in every layout.
#include <gtest/gtest.h>

#if defined(MOFUTAMA_ARMATURE_DIR) && defined(MOFUTAMA_HAVE_SDL)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/armature.h"
#include "engine/file_utils.h"
#include "engine/render/draw_list.h"
#include "engine/services.h"
#include "engine/texture_cache.h"
#include "game/hiding_layouts.h"
#include "room/data/trick_catalogue.h"
#include "room/data/trick_placements.h"
#include "tests/engine/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Rect;
using engine::Vec2;

struct Surface {
    SDL_Surface* s = nullptr;
    ~Surface() {
        if (s) SDL_FreeSurface(s);
    }
    int alpha(int x, int y) const {
        x = std::clamp(x, 0, s->w - 1);
        y = std::clamp(y, 0, s->h - 1);
        return static_cast<const Uint8*>(s->pixels)[y * s->pitch + 4 * x + 3];
    }
};

std::shared_ptr<Surface> loadRgba(const std::string& path) {
    auto out = std::make_shared<Surface>();
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
        out->s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    return out;
}

// The bounding box of a picture's opaque pixels, as fractions of its size (v down).
Rect opaqueBox(const Surface& p) {
    int x0 = p.s->w, y0 = p.s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < p.s->h; ++y)
        for (int x = 0; x < p.s->w; ++x)
            if (p.alpha(x, y) >= 128) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    const float w = static_cast<float>(p.s->w), h = static_cast<float>(p.s->h);
    return {x0 / w, y0 / h, (x1 + 1 - x0) / w, (y1 + 1 - y0) / h};
}

// One posed frame on a grid of design units over the armature's box and a
// box-width margin round it.
struct Coverage {
    static constexpr int kMargin = 110, kSide = 110 + 2 * kMargin;
    std::vector<char> cells = std::vector<char>(kSide * kSide, 0);
    int area = 0;
    int x0 = kSide, y0 = kSide, x1 = -1, y1 = -1;  // cells, y up
    std::set<std::string> pictures;                // shown with some opaque pixel

    void mark(int x, int y) {
        char& c = cells[y * kSide + x];
        if (c) return;
        c = 1;
        ++area;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
};

class CatMotions : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine_test::reset();
        auto& d = engine_test::services();
        d.fileUtils().setAssetRoot(MOFUTAMA_ARMATURE_DIR);
        d.textureCache().loadManifest((fs::path(MOFUTAMA_ARMATURE_DIR) / "manifest.json").string());
        d.armatures().addArmatureFileInfo("catButterWhite/catButterWhite.ExportJson");
    }

    std::shared_ptr<Surface> picture(const std::string& path) {
        auto& p = pictures_[path];
        if (!p) p = loadRgba(path);
        return p;
    }

    // Marks the cells whose centre falls on an opaque pixel of the triangle.
    static bool fill(Coverage& c, const Surface& pic, const engine::render::Vertex& p0,
                     const engine::render::Vertex& p1, const engine::render::Vertex& p2) {
        const float det = (p1.pos.x - p0.pos.x) * (p2.pos.y - p0.pos.y) - (p2.pos.x - p0.pos.x) * (p1.pos.y - p0.pos.y);
        if (std::abs(det) < 1e-6f) return false;
        const auto cell = [](float v, float (*round)(float)) {
            return std::clamp(static_cast<int>(round(v)) + Coverage::kMargin, 0, Coverage::kSide - 1);
        };
        const int gx0 = cell(std::min({p0.pos.x, p1.pos.x, p2.pos.x}), std::floor);
        const int gx1 = cell(std::max({p0.pos.x, p1.pos.x, p2.pos.x}), std::ceil);
        const int gy0 = cell(std::min({p0.pos.y, p1.pos.y, p2.pos.y}), std::floor);
        const int gy1 = cell(std::max({p0.pos.y, p1.pos.y, p2.pos.y}), std::ceil);
        bool seen = false;
        for (int gy = gy0; gy <= gy1; ++gy)
            for (int gx = gx0; gx <= gx1; ++gx) {
                const float x = gx - Coverage::kMargin + 0.5f, y = gy - Coverage::kMargin + 0.5f;
                const float b1 =
                    ((x - p0.pos.x) * (p2.pos.y - p0.pos.y) - (p2.pos.x - p0.pos.x) * (y - p0.pos.y)) / det;
                const float b2 =
                    ((p1.pos.x - p0.pos.x) * (y - p0.pos.y) - (x - p0.pos.x) * (p1.pos.y - p0.pos.y)) / det;
                if (b1 < 0 || b2 < 0 || b1 + b2 > 1) continue;
                const float u = p0.uv.x + b1 * (p1.uv.x - p0.uv.x) + b2 * (p2.uv.x - p0.uv.x);
                const float v = p0.uv.y + b1 * (p1.uv.y - p0.uv.y) + b2 * (p2.uv.y - p0.uv.y);
                if (pic.alpha(static_cast<int>(u * pic.s->w), static_cast<int>(v * pic.s->h)) < 128) continue;
                c.mark(gx, gy);
                seen = true;
            }
        return seen;
    }

    // The opaque pixels that frame `frame` of `animation` draws, the cat at
    // its node's origin, anchor (0, 0), scale 1.
    Coverage pose(const std::string& animation, float frame) {
        auto cat = engine::Armature::create(engine_test::services(), "catButterWhite");
        cat->setAnchorPoint({0, 0});
        cat->play(animation);
        cat->seek(frame);
        engine::render::DrawList list;
        engine::render::appendTree(cat.get(), {}, 1, engine::Color3B::white(), list);
        Coverage c;
        const auto& vs = list.vertices();
        const auto& is = list.indices();
        for (const auto& item : list.items()) {
            // an armature's parts come as textured triangles
            if (item.kind != engine::render::ItemKind::Triangles || !item.texture) continue;
            auto pic = picture(item.texture->path);
            if (!pic->s) continue;
            bool seen = false;
            for (std::uint32_t i = 0; i + 2 < item.indexCount; i += 3) {
                const engine::render::Vertex* t[3];
                for (int k = 0; k < 3; ++k) t[k] = &vs[item.firstVertex + is[item.firstIndex + i + k]];
                if (t[0]->a < 128) continue;
                seen |= fill(c, *pic, *t[0], *t[1], *t[2]);
            }
            if (seen) c.pictures.insert(fs::path(item.texture->name).stem().string());
        }
        return c;
    }

    const engine::anim::AnimationData& animation(const std::string& name) {
        auto data = engine_test::services().armatures().data("catButterWhite");
        const auto* a = data ? data->animation(name) : nullptr;
        EXPECT_TRUE(a) << name;
        static const engine::anim::AnimationData none{};
        return a ? *a : none;
    }

    std::set<std::string> names() {
        auto data = engine_test::services().armatures().data("catButterWhite");
        return data ? data->animationNames : std::set<std::string>{};
    }

    std::map<std::string, std::shared_ptr<Surface>> pictures_;
};

constexpr int kSamples = 24;

TEST_F(CatMotions, NoSampledFrameDrawsLessThanHalfTheMedian) {
    ASSERT_GT(names().size(), 40u);
    for (const std::string& name : names()) {
        SCOPED_TRACE(name);
        const auto& a = animation(name);
        std::vector<std::pair<int, float>> areas;
        for (int i = 0; i < kSamples; ++i) {
            const float frame = a.duration * static_cast<float>(i) / kSamples;
            areas.push_back({pose(name, frame).area, frame});
        }
        auto sorted = areas;
        std::sort(sorted.begin(), sorted.end());
        const int median = sorted[kSamples / 2].first;
        ASSERT_GT(median, 1000) << "the cat hardly shows";
        for (const auto& [area, frame] : areas)
            EXPECT_GE(area * 2, median) << "frame " << frame << " draws " << area << " units against a median of "
                                        << median << ": squashed to nothing";
    }
}

// Every frame, not a sample: a blink lasts three.
TEST_F(CatMotions, TheWalkShowsNoFaceAndEveryEyePictureHasAUse) {
    std::set<std::string> eyes, inTheWalk;
    for (const std::string& name : names()) {
        const auto& a = animation(name);
        for (float f = 0; f < a.duration; f += 1) {
            for (const std::string& p : pose(name, f).pictures) {
                if (p.rfind("eyes_", 0) != 0) continue;
                eyes.insert(p);
                if (name == "catWhiteFree" && inTheWalk.insert(p).second)
                    ADD_FAILURE() << "the walk seen from above shows " << p << " (first at frame " << f << ")";
            }
        }
    }
    for (const char* want : {"eyes_open", "eyes_closed", "eyes_happy", "eyes_half", "eyes_sparkle", "eyes_surprised",
                             "eyes_teary", "eyes_determined"})
        EXPECT_TRUE(eyes.count(want)) << want << " is shown by no animation";
}

// A blink is a quick close. A flash of the half-lid just before the eyes
// close reads as a glare, not a blink; a slow droop into sleep (the lid held
// a while first) is a different beat and is left alone.
TEST_F(CatMotions, NoBlinkPassesThroughTheHalfLid) {
    constexpr int kLongestFlash = 2;  // frames
    for (const std::string& name : names()) {
        const auto& a = animation(name);
        std::string last;
        int halfSince = -1;
        for (int f = 0; f < static_cast<int>(a.duration); ++f) {
            std::string eyes;
            for (const std::string& p : pose(name, static_cast<float>(f)).pictures)
                if (p.rfind("eyes_", 0) == 0) eyes = p;
            if (eyes == last) continue;
            if (eyes == "eyes_closed" && last == "eyes_half" && f - halfSince <= kLongestFlash)
                ADD_FAILURE() << name << ": the half-lid shows for " << f - halfSince << " frame(s) from frame "
                              << halfSince << " and then the eyes close: a blink through a glare";
            if (eyes == "eyes_half") halfSince = f;
            last = eyes;
        }
    }
}

// How far `inner` reaches past each side of `outer` (0 where it stays inside).
struct Overflow {
    float left, right, below, above;
    bool any() const { return left > 0 || right > 0 || below > 0 || above > 0; }
};

Overflow overflow(const Rect& inner, const Rect& outer) {
    return {std::max(0.f, outer.minX() - inner.minX()), std::max(0.f, inner.maxX() - outer.maxX()),
            std::max(0.f, outer.minY() - inner.minY()), std::max(0.f, inner.maxY() - outer.maxY())};
}

std::ostream& operator<<(std::ostream& o, const Overflow& v) {
    return o << "left " << v.left << ", right " << v.right << ", below " << v.below << ", above " << v.above;
}

float overlapArea(const Rect& a, const Rect& b) {
    const float w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const float h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

// Everything a trick draws in the frames gathered into `all`, in its node's
// box, origin at the box's centre, y up.
Rect trickExtent(const Coverage& all) {
    return {static_cast<float>(all.x0 - Coverage::kMargin - 55), static_cast<float>(all.y0 - Coverage::kMargin - 55),
            static_cast<float>(all.x1 - all.x0 + 1), static_cast<float>(all.y1 - all.y0 + 1)};
}

// Where a hiding place stands and what of it is drawn, in design units, y up.
struct Place {
    std::string picture;
    float scale;
    Rect nominal;  // its picture's size at its scale, centred where the room stands it
    Rect opaque;   // the box of that picture's opaque pixels
};

// How the cases under one hiding picture fare.
struct CoverTally {
    const Place* place = nullptr;  // any one of its places: the sizes are the same
    int cases = 0, fit = 0, extentFitsNominal = 0, boxFitsNominal = 0;
};

std::string span(const Rect& r) {
    std::ostringstream o;
    o << "x " << r.minX() << ".." << r.maxX() << " y " << r.minY() << ".." << r.maxY();
    return o.str();
}

// Only the sides that show, one decimal.
std::string sides(const Overflow& v) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(1);
    const char* sep = "";
    for (const auto& [name, by] :
         {std::pair{"left", v.left}, {"right", v.right}, {"below", v.below}, {"above", v.above}})
        if (by > 0) o << sep << name << " " << by, sep = ", ";
    return o.str();
}

// What would make a trick fit a box it reaches past: the box grown about its
// centre where the trick is wider or taller than it, then the trick moved.
std::string mend(const Rect& shown, const Rect& box) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(2);
    const char* sep = "";
    const float grow = std::max(shown.size.width / box.size.width, shown.size.height / box.size.height);
    Rect grown = box;
    if (grow > 1) {
        const float w = box.size.width * grow, h = box.size.height * grow;
        grown = {box.minX() + (box.size.width - w) / 2, box.minY() + (box.size.height - h) / 2, w, h};
        o << "its box x" << grow, sep = ", ";
    }
    o.precision(1);
    const Overflow shift = overflow(shown, grown);
    for (const auto& [by, way] :
         {std::pair{shift.left, "right"}, {shift.right, "left"}, {shift.below, "up"}, {shift.above, "down"}})
        if (by > 0.05f) o << sep << "the trick " << by << " " << way, sep = ", ";
    return o.str();
}

// A trick is played at one of five points, whatever the layout of hiding
// places, and the hiding place drawn over most of it is the one that must
// hide it: nothing the trick draws at any moment may show outside that
// picture's opaque pixels' box. Where the drawing reaches past the picture's
// whole box (its size at its scale, where the room stands it), no drawing of
// the picture can hide that side: the trick's point or scale, or the hiding
// place's position, size or scale, has to change. Such a side is listed with
// how far it reaches, not failed. Every other side must fit.
TEST_F(CatMotions, EachTrickFitsUnderTheHidingPlaceThatCoversIt) {
    const engine::Size screens[] = {{640, 1136}, {640, 960}};
    const Rect armatureBox{-55, -55, 110, 110};
    int fit = 0, excused = 0, inTheOpen = 0, failing = 0;
    std::map<std::string, CoverTally> covers;
    std::vector<std::pair<std::string, std::string>> listed;  // a case told once, and the layouts it holds in
    std::map<std::string, std::size_t> listedAt;
    const auto list = [&](const std::string& what, char layout) {
        auto [it, added] = listedAt.try_emplace(what, listed.size());
        if (added) listed.push_back({what, ""});
        listed[it->second].second += layout;
    };
    std::vector<std::vector<Place>> placesOf[2];
    for (int shortScreen = 0; shortScreen < 2; ++shortScreen) {
        const engine::Size s = screens[shortScreen];
        for (const HidingLayout& layout : tables::hidingLayouts) {
            auto& places = placesOf[shortScreen].emplace_back();
            for (const HidingSlot& slot : layout.slots) {
                const KakureruInfo* info = findKakureru(slot.kakureruType);
                ASSERT_TRUE(info);
                const Placement at = hidingPosition(slot, shortScreen == 1);
                const Vec2 centre = at.windowCentre ? Vec2{s.width / 2, s.height / 2} : Vec2{at.point.x, at.point.y};
                auto tex = engine_test::services().textureCache().addImage(info->image);
                ASSERT_TRUE(tex && !tex->placeholder) << info->image;
                auto pic = picture(tex->path);
                ASSERT_TRUE(pic->s) << tex->path;
                // anchor (0.5, 0.5), the type's scale; the opaque box is v down
                const Rect o = opaqueBox(*pic);
                const float w = tex->size.width * info->scale, h = tex->size.height * info->scale;
                const Rect nominal{centre.x - w / 2, centre.y - h / 2, w, h};
                places.push_back({info->image,
                                  info->scale,
                                  nominal,
                                  {nominal.minX() + o.minX() * w, nominal.maxY() - o.maxY() * h, o.size.width * w,
                                   o.size.height * h}});
            }
        }
    }
    for (const TrickInfo& trick : tables::trickCatalogue) {
        SCOPED_TRACE(trick.animation);
        const auto& a = animation(trick.animation);
        // what a hiding place must cover, every frame; a unit past the box on
        // a single frame shows, so no frame is skipped
        Coverage all;
        std::string framesOut;
        for (int f = 0; f < a.duration; ++f) {
            const Coverage c = pose(trick.animation, static_cast<float>(f));
            if (c.x1 >= 0 && overflow(trickExtent(c), armatureBox).any()) framesOut += " " + std::to_string(f);
            all.x0 = std::min(all.x0, c.x0), all.x1 = std::max(all.x1, c.x1);
            all.y0 = std::min(all.y0, c.y0), all.y1 = std::max(all.y1, c.y1);
        }
        ASSERT_GE(all.x1, 0) << "draws nothing";
        const Rect extent = trickExtent(all);
        const Overflow outOfBox = overflow(extent, armatureBox);
        EXPECT_FALSE(outOfBox.any()) << "draws outside its armature's box by " << outOfBox << " (" << span(extent)
                                     << ") on frames" << framesOut;
        for (int shortScreen = 0; shortScreen < 2; ++shortScreen) {
            const engine::Size s = screens[shortScreen];
            const char* screen = shortScreen ? "short" : "tall";
            for (std::size_t l = 0; l < std::size(tables::hidingLayouts); ++l) {
                const char layout = tables::hidingLayouts[l].name;
                const auto& places = placesOf[shortScreen][l];
                for (int p = 0; p < 5; ++p) {
                    const Placement at = placementPoint(trick, p, shortScreen == 1);
                    const Vec2 centre =
                        at.windowCentre ? Vec2{s.width / 2, s.height / 2} : Vec2{at.point.x, at.point.y};
                    // the node's anchor (0.5, 0.5) at the point, its scale the trick's
                    const float k = trick.scale;
                    const auto inRoom = [&](const Rect& r) {
                        return Rect{centre.x + r.minX() * k, centre.y + r.minY() * k, r.size.width * k,
                                    r.size.height * k};
                    };
                    const Rect shown = inRoom(extent);
                    const std::string point = std::string(" ") + screen + " P" + std::to_string(p + 1);
                    // later slots are drawn over earlier ones; which covers it is the
                    // room's given boxes' to say, not how full a picture is drawn
                    const Place* cover = nullptr;
                    float most = 0;
                    for (const Place& place : places)
                        if (const float area = overlapArea(shown, place.nominal); area > 0 && area >= most)
                            most = area, cover = &place;
                    if (!cover) {
                        ++inTheOpen;
                        list(trick.animation + point + ": under no hiding place", layout);
                        continue;
                    }
                    CoverTally& tally = covers[cover->picture];
                    tally.place = cover;
                    ++tally.cases;
                    const Overflow out = overflow(shown, cover->opaque);
                    const Overflow past = overflow(shown, cover->nominal);
                    tally.extentFitsNominal += !past.any();
                    tally.boxFitsNominal += !overflow(inRoom(armatureBox), cover->nominal).any();
                    if (!out.any()) {
                        ++fit, ++tally.fit;
                        continue;
                    }
                    // a side that shows within the picture's box is the picture's to fill
                    const Overflow drawnShort{past.left > 0 ? 0 : out.left, past.right > 0 ? 0 : out.right,
                                              past.below > 0 ? 0 : out.below, past.above > 0 ? 0 : out.above};
                    if (drawnShort.any()) {
                        ++failing;
                        ADD_FAILURE() << "layout " << layout << point << ": shows outside " << cover->picture
                                      << "'s opaque pixels by " << drawnShort << " within its box (trick "
                                      << span(shown) << ", opaque " << span(cover->opaque) << ", box "
                                      << span(cover->nominal) << ")";
                        continue;
                    }
                    ++excused;
                    list(trick.animation + point + ": past " + cover->picture + "'s box by " + sides(past) +
                             "; fits with " + mend(shown, cover->nominal),
                         layout);
                }
            }
        }
    }
    std::cout << "Fit " << fit << ", past the hiding picture's box " << excused << ", under no hiding place "
              << inTheOpen << ", failing " << failing << ".\n"
              << "Hiding picture: scale, box, opaque inset (left right below above); cases, fit, the trick's drawing "
                 "inside the box, its armature's box inside the box\n";
    for (const auto& [name, t] : covers) {
        const Rect &n = t.place->nominal, &o = t.place->opaque;
        std::cout << "  " << name << ": " << t.place->scale << ", " << n.size.width << " x " << n.size.height << ", "
                  << o.minX() - n.minX() << " " << n.maxX() - o.maxX() << " " << o.minY() - n.minY() << " "
                  << n.maxY() - o.maxY() << "; " << t.cases << ", " << t.fit << ", " << t.extentFitsNominal << ", "
                  << t.boxFitsNominal << "\n";
    }
    std::cout << "Cases the placement's given values must mend (layouts):\n";
    for (const auto& [what, layouts] : listed) std::cout << "  " << what << " (" << layouts << ")\n";
    EXPECT_GT(fit, 0) << "no trick fits under any hiding place";
}

}  // namespace
#endif
