// Every screen in both screen classes, read from the driver's dumps and the
// built pictures: each text lies on the picture that carries it, with a
// margin, and pictures that must stay apart do not overlap. A label's ink
// is drawn off-screen by the engine, as the game draws it.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/screenshots/driver_shots.h"
#include "tests/screenshots/plate_probe.h"

namespace {

using plate_probe::Pick;

struct ScreenClass {
    const char* name;
    const char* frameSize;
    int height;
    int startY;
};
constexpr ScreenClass kClasses[] = {{"tall", "", 1136, 222}, {"short", "640x960", 960, 210}};

// Driver sessions. "@Y@" is the Start button's height; "dump NAME" keeps the
// state as NAME for the rows below.
constexpr const char* kSessions[] = {
    // The status with the widest counts it shows: six digits of niboshi,
    // four of cans, the longest EXP.
    "store firstBoot 1\nstore saveTime 1700000000\nstore level 2\nstore exp 299\nstore NIBOSHI 100\nstore amariNiboshi "
    "999899\n"
    "wallet 9999\n"
    "rand 0.3\ntap 320 @Y@\nwait 2.4\n"
    "dump status\n",
    // Banners at full slide-in: the lucky EXP bonus with its trick, the
    // level-up after it.
    "store firstBoot 1\nstore saveTime 1700000000\nstore henshinpow 29\nstore NIBOSHI 10\nstore exp 90\nrand 0.1\n"
    "tap 320 @Y@\nwait 3\nrand 0.1 0.9\ntap 320 500\nframes 2\nrand 0.1 0.1\nwait 3.5\ndump lucky\n"
    "tap-node 45\nwait 0.4\ndump levelup\n",
    // The twentieth catMaru: the gold medal banner alone.
    "store firstBoot 1\nstore saveTime 1700000000\nstore henshinpow 29\nstore NIBOSHI 10\nstore nMaru 19\nrand 0.1\n"
    "tap 320 @Y@\nwait 3\nrand 0.1 0.3\ntap 320 500\nframes 2\nrand 0.1 0.1\nwait 3.5\ndump medal\n",
    // The last trick of the diary: the niboshi cap banner alone.
    "store firstBoot 1\nstore saveTime 1700000000\nstore henshinpow 29\nstore NIBOSHI 10\n"
    "store nTsukare2 1\nstore nLetter 1\nstore nFukkin 1\nstore nFukuro 1\nstore nSoujiki 1\nstore nLine 1\n"
    "store nSushi 1\nstore nLetter2 1\nstore nHako 1\nstore nEaro 1\nstore nHoop 1\nstore nSara 1\nstore nSuke 1\n"
    "store nNawa 1\nstore nRibbon 1\nstore nFire 1\nstore nFuro 1\nstore nYoko 1\nstore nTrain 1\nstore nSync 1\n"
    "store nGoku 1\nstore nCristmas 1\nstore nBd 1\nstore nIchirin 1\nstore nJason 1\nstore nManeki 1\nstore nRai 1\n"
    "rand 0.1\ntap 320 @Y@\nwait 3\nrand 0.1 0.3\ntap 320 500\nframes 2\nrand 0.1 0.1\nwait 3.5\ndump cap\n",
    // Level 3: the invitation.
    "store level 2\nstore exp 199\nstore henshinpow 29\ntap 320 @Y@\nwait 3\ntap 320 450\nwait 15\ntap-node 45\n"
    "wait 0.5\nexpect room.playState 8\ndump invitation\n",
    // The diary's page, then a seen entry's detail.
    "store nMaru 1\ntap 320 @Y@\nwait 3\ntap 410 80\nwait 0.5\ndump diary\ntap-node 36\nwait 0.5\ndump detail\n",
    // The story's moments, the title after it, the four how-to pages.
    "wait 6\ndump story1\nwait 4\ndump story2\nwait 7\ndump story3\nwait 7\ndump story4\nwait 6.5\ndump title\n"
    "tap-node image=htpButton.png\nwait 1.5\ndump howto1\ntap-node 2\nwait 0.5\ndump howto2\ntap-node 2\nwait 0.5\n"
    "dump howto3\ntap-node 2\nwait 0.5\ndump howto4\n",
    // The store's credits.
    "tap 320 @Y@\nwait 3\ntap-node 212\nwait 1.5\ntap-node image=creditButton.png\nwait 0.5\ndump credits\n",
};

// Both classes' dumps, made once for the whole program.
const std::map<std::string, nlohmann::json>& dumps(const ScreenClass& sc) {
    static std::map<std::string, std::map<std::string, nlohmann::json>> all;
    auto& out = all[sc.name];
    if (!out.empty()) return out;
    for (const char* session : kSessions) {
        DriverShots run("text-on-plate");
        std::istringstream in(session);
        std::string script, line;
        std::vector<std::string> names;
        while (std::getline(in, line)) {
            for (std::size_t at; (at = line.find("@Y@")) != std::string::npos;)
                line.replace(at, 3, std::to_string(sc.startY));
            if (line.rfind("dump ", 0) == 0) {
                names.push_back(line.substr(5));
                script += run.dump(names.back());
            } else {
                script += line + "\n";
            }
        }
        run.run(script, sc.frameSize);
        for (const auto& n : names) out[n] = run.stateOf(n);
    }
    return out;
}

const art_probe::Rgba kInk{0x5B, 0x46, 0x36, 255};  // the text colour of our pictures
const art_probe::Rgba kFur{0xFF, 0xFA, 0xF0, 255};  // the cat's body

// What a row measures on one side.
enum class Part {
    Label,         // a label's ink, drawn off-screen
    PictureText,   // text drawn in a picture: its lowest line of ink
    Opaque,        // a picture's (or colour layer's) opaque part
    Cat,           // the cat drawn in a picture
    OffTheScreen,  // everything beyond the screen's edges
};

struct Side {
    Part part;
    Pick pick;
    const char* shortImage = nullptr;  // the picture on the short screen, when it differs
};

Pick forClass(const Side& s, const ScreenClass& sc) {
    Pick p = s.pick;
    if (s.shortImage && sc.height == 960) p.image = s.shortImage;
    return p;
}

// One node, or a failure that says what was found.
std::optional<plate_probe::Placed> one(const nlohmann::json& state, const Pick& p, std::string& why) {
    auto found = plate_probe::find(state, p);
    if (found.size() == 1 || (p.topmost && !found.empty())) return found.back();
    why = "found " + std::to_string(found.size()) + " nodes with " + plate_probe::describe(p);
    return std::nullopt;
}

std::optional<plate_probe::Area> areaOf(const nlohmann::json& state, const Side& s, const ScreenClass& sc,
                                        std::string& why) {
    if (s.part == Part::OffTheScreen) return plate_probe::offScreen(sc.height);
    auto node = one(state, forClass(s, sc), why);
    if (!node) return std::nullopt;
    std::optional<plate_probe::Area> a;
    if (s.part == Part::Opaque) a = plate_probe::opaqueArea(*node);
    if (s.part == Part::Cat) a = plate_probe::colouredPart(*node, kFur);
    if (s.part == Part::PictureText || s.part == Part::Label) {
        std::optional<engine::Rect> ink = s.part == Part::Label ? plate_probe::inkBox(*node, sc.height)
                                                                : plate_probe::lowestInk(*node, kInk, 0.3f, 0.7f);
        if (ink) a = plate_probe::Area{*ink, [box = *ink](engine::Vec2 q) { return box.containsPoint(q); }};
    }
    if (!a) why = "nothing drawn for " + plate_probe::describe(forClass(s, sc));
    return a;
}

std::string boxText(const engine::Rect& r) {
    std::ostringstream o;
    o << "(" << static_cast<int>(r.minX()) << "," << static_cast<int>(r.minY()) << ")-(" << static_cast<int>(r.maxX())
      << "," << static_cast<int>(r.maxY()) << ")";
    return o.str();
}

// Sides where the given positions leave the text no room on its picture,
// so the margin is not asked there.
enum class Room {
    Everywhere,
    // The label's centre is given so low over the plate's foot (the node's
    // bottom edge, where the picture ends whatever its size) that its ink
    // hangs below it: only the plate's part above its foot is asked.
    AboveThePlateFoot,
    // The widest count, centred where it is given, reaches the plate's left
    // end (the node's left edge, fixed whatever its size): only the part
    // right of it is asked.
    RightOfThePlateStart,
    // The text at its given place and size runs past the screen's right
    // edge, where no picture can follow: only the part on screen is asked.
    OnScreen,
};

struct OnPlate {
    const char* moment;
    const char* what;
    Side text;
    Side plate;
    Room room = Room::Everywhere;
};

// clang-format off
const OnPlate kOnPlate[] = {
    {"status", "level on the level plate", {Part::Label, {.tag = 220}}, {Part::Opaque, {.image = "level2.png"}},
     Room::AboveThePlateFoot},
    {"status", "EXP caption on the level plate", {Part::Label, {.tag = 110}}, {Part::Opaque, {.image = "level2.png"}},
     Room::AboveThePlateFoot},
    {"status", "EXP count on the level plate", {Part::Label, {.tag = 450}}, {Part::Opaque, {.image = "level2.png"}},
     Room::AboveThePlateFoot},
    {"status", "niboshi count on its plate", {Part::Label, {.tag = 200}},
     {Part::Opaque, {.image = "icon_backplate.png", .x = 55}}, Room::RightOfThePlateStart},
    {"status", "can count on its plate", {Part::Label, {.tag = 211}},
     {Part::Opaque, {.image = "icon_backplate.png", .x = 165}}},
    {"lucky", "lucky EXP banner text on its bar", {Part::Label, {.tag = 42, .z = 41}},
     {Part::Opaque, {.image = "messagebar_yellow.png", .z = 40}}},
    {"levelup", "level-up banner text on its bar", {Part::Label, {.tag = 42, .z = 37}},
     {Part::Opaque, {.image = "messagebar_orange.png", .z = 36}}},
    {"medal", "gold medal banner text on its bar", {Part::Label, {.tag = 42, .z = 39}},
     {Part::Opaque, {.image = "messagebar_yellow.png", .z = 38}}, Room::OnScreen},
    {"cap", "niboshi cap banner text on its bar", {Part::Label, {.tag = 42, .z = 41}},
     {Part::Opaque, {.image = "messagebar_yellow.png", .z = 40}}},
    {"invitation", "invitation title on the envelope",
     {Part::Label, {.text = "\n友達と一緒に遊ぶと\n今だけ猫缶プレゼント！"}}, {Part::Opaque, {.image = "dbmini.png"}}},
    {"invitation", "invitation body on the envelope",
     {Part::Label, {.text = "\n\n友達を誘って\n一緒に遊んでみませんか。\nいまツイートすると猫缶5個ゲット！"}},
     {Part::Opaque, {.image = "dbmini.png"}}},
    {"invitation", "answer つぶやく on the envelope", {Part::Label, {.text = "つぶやく", .kind = "label"}},
     {Part::Opaque, {.image = "dbmini.png"}}},
    {"invitation", "answer やめておく on the envelope", {Part::Label, {.text = "やめておく", .kind = "label"}},
     {Part::Opaque, {.image = "dbmini.png"}}},
    {"detail", "rarity caption on its bar", {Part::Label, {.tag = 14, .kind = "label"}},
     {Part::Opaque, {.tag = 16, .kind = "layer"}}},
    {"detail", "count caption on its bar", {Part::Label, {.tag = 340}}, {Part::Opaque, {.tag = 17, .kind = "layer"}}},
    {"howto1", "how-to page 1's number badge on the page", {Part::PictureText, {.image = "htp0.png"}, "htp0_4s.png"},
     {Part::Opaque, {.image = "htp0.png"}, "htp0_4s.png"}},
    {"howto2", "how-to page 2's number badge on the page", {Part::PictureText, {.image = "htp1.png"}, "htp1_4s.png"},
     {Part::Opaque, {.image = "htp1.png"}, "htp1_4s.png"}},
    {"howto3", "how-to page 3's number badge on the page", {Part::PictureText, {.image = "htp2.png"}, "htp2_4s.png"},
     {Part::Opaque, {.image = "htp2.png"}, "htp2_4s.png"}},
    {"howto4", "how-to page 4's number badge on the page", {Part::PictureText, {.image = "htp3.png"}, "htp3_4s.png"},
     {Part::Opaque, {.image = "htp3.png"}, "htp3_4s.png"}},
    {"credits", "store's credits text on its card", {Part::Label, {.tag = 301}}, {Part::Opaque, {.image = "creditbg.png"}}},
};

struct Apart {
    const char* moment;
    const char* what;
    Side a, b;
};

const Side kStartButton{Part::Opaque, {.image = "startButton.png"}};
const Side kOffScreen{Part::OffTheScreen, {}};
const Side kBadge{Part::Opaque, {.tag = 213}};
const Side kShare{Part::Opaque, {.tag = 44}};

const Apart kApart[] = {
    {"title", "Start button and the cat", kStartButton, {Part::Cat, {.image = "start00.png", .topmost = true}}},
    {"title", "How to play button and the cat", {Part::Opaque, {.image = "htpButton.png"}},
     {Part::Cat, {.image = "start00.png", .topmost = true}}},
    {"story1", "story picture 1 and the Start button", {Part::Opaque, {.image = "op1.png"}}, kStartButton},
    {"story2", "story picture 2 and the Start button", {Part::Opaque, {.image = "op2.png"}}, kStartButton},
    {"story3", "story picture 3 and the Start button", {Part::Opaque, {.image = "op3.png"}}, kStartButton},
    {"story4", "story picture 4 and the Start button", {Part::Opaque, {.image = "op4.png"}}, kStartButton},
    {"diary", "personality ribbon and card 1", kBadge, {Part::Opaque, {.tag = 35}}},
    {"diary", "personality ribbon and card 2", kBadge, {Part::Opaque, {.tag = 36}}},
    {"diary", "personality ribbon and card 3", kBadge, {Part::Opaque, {.tag = 37}}},
    {"diary", "personality ribbon and card 4", kBadge, {Part::Opaque, {.tag = 38}}},
    {"diary", "share button and card 1", kShare, {Part::Opaque, {.tag = 35}}},
    {"diary", "share button and card 2", kShare, {Part::Opaque, {.tag = 36}}},
    {"diary", "share button and card 3", kShare, {Part::Opaque, {.tag = 37}}},
    {"diary", "share button and card 4", kShare, {Part::Opaque, {.tag = 38}}},
    {"diary", "personality ribbon and share button", kBadge, kShare},
    {"diary", "personality ribbon and the screen's edge", kBadge, kOffScreen},
    {"diary", "share button and the screen's edge", kShare, kOffScreen},
    {"diary", "return button and the page", {Part::Opaque, {.tag = 34}}, {Part::Opaque, {.tag = 18}}},
    {"credits", "credits panel and the ad banner", {Part::Opaque, {.image = "creditDammy.png"}},
     {Part::Opaque, {.image = "dummyBanner@2x.png"}, "dummyBanner.png"}},
    {"credits", "credits card and the ad banner", {Part::Opaque, {.image = "creditbg.png"}},
     {Part::Opaque, {.image = "dummyBanner@2x.png"}, "dummyBanner.png"}},
    {"status", "level plate and the screen's edge", {Part::Opaque, {.image = "level2.png"}}, kOffScreen},
    {"howto1", "how-to page number and the return button",
     {Part::PictureText, {.image = "htp0.png"}, "htp0_4s.png"}, {Part::Opaque, {.image = "returnBackButton.png"}}},
};
// clang-format on

void checkOnPlate(const ScreenClass& sc, const OnPlate& row) {
    SCOPED_TRACE(std::string(sc.name) + ": " + row.what);
    const auto& states = dumps(sc);
    const auto state = states.find(row.moment);
    ASSERT_NE(state, states.end());
    std::string why;
    const auto text = areaOf(state->second, row.text, sc, why);
    const auto plate = text ? areaOf(state->second, row.plate, sc, why) : std::nullopt;
    ASSERT_TRUE(text && plate) << why;
    engine::Rect asked{-1e4f, -1e4f, 2e4f, 2e4f};
    if (row.room == Room::AboveThePlateFoot) asked = {-1e4f, plate->box.minY(), 2e4f, 1e4f};
    if (row.room == Room::RightOfThePlateStart) asked = {plate->box.minX(), -1e4f, 1e4f, 2e4f};
    if (row.room == Room::OnScreen) asked = {0, 0, 640, static_cast<float>(sc.height)};
    const int margin = plate_probe::marginWithin(text->box, *plate, sc.height, asked);
    // The picture's own lines must not run through the words (but for text
    // given over the plate's fixed foot or end, where the picture's edge is).
    double lines = 0;
    if (row.plate.part == Part::Opaque && row.text.part == Part::Label &&
        (row.room == Room::Everywhere || row.room == Room::OnScreen))
        if (auto node = one(state->second, forClass(row.plate, sc), why))
            lines = plate_probe::lineShare(*node, text->box, kInk);
    std::cout << "  " << sc.name << " | " << row.what << " | ink " << boxText(text->box) << " | plate "
              << boxText(plate->box) << " | margin " << (margin < 0 ? "off the plate" : std::to_string(margin))
              << " | lines under it " << static_cast<int>(lines * 1000) / 10.0 << "%\n";
    EXPECT_GE(margin, 4) << "ink " << boxText(text->box) << " on " << boxText(plate->box);
    EXPECT_LE(lines, 0.01) << "the picture draws lines through the text";
}

void checkApart(const ScreenClass& sc, const Apart& row) {
    SCOPED_TRACE(std::string(sc.name) + ": " + row.what);
    const auto& states = dumps(sc);
    const auto state = states.find(row.moment);
    ASSERT_NE(state, states.end());
    std::string why;
    const auto a = areaOf(state->second, row.a, sc, why);
    const auto b = a ? areaOf(state->second, row.b, sc, why) : std::nullopt;
    ASSERT_TRUE(a && b) << why;
    const int shared = plate_probe::overlap(*a, *b);
    std::cout << "  " << sc.name << " | " << row.what << " | " << boxText(a->box) << " and " << boxText(b->box)
              << " | overlap " << shared << "\n";
    EXPECT_EQ(shared, 0) << boxText(a->box) << " and " << boxText(b->box);
}

}  // namespace

TEST(TextOnPlateShotTest, EachTextLiesOnItsPictureWithAMargin) {
#ifndef MOFUTAMA_ART_RENDERED
    GTEST_SKIP() << "this build renders no pictures";
#else
    for (const ScreenClass& sc : kClasses)
        for (const OnPlate& row : kOnPlate) checkOnPlate(sc, row);
#endif
}

TEST(TextOnPlateShotTest, PicturesThatMustStayApartDoNotOverlap) {
#ifndef MOFUTAMA_ART_RENDERED
    GTEST_SKIP() << "this build renders no pictures";
#else
    for (const ScreenClass& sc : kClasses)
        for (const Apart& row : kApart) checkApart(sc, row);
#endif
}

#else
TEST(TextOnPlateShotTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
