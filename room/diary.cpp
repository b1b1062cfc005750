// The observation diary: a page view of four entries and a detail view of
// one, drawn over the room while it sits in play state 5.
#include <iterator>
#include <string>

#include "engine/actions.h"
#include "engine/log.h"
#include "engine/services.h"
#include "game/design_point.h"
#include "room/data/diary_entries.h"
#include "room/diary.h"
#include "room/game_layer.h"
#include "room/room_util.h"
#include "room/tags.h"

namespace {

// One spot in both layouts: in the diary x is shared, y differs by screen class.
struct Spot : ScreenPair {
    // Takes x once and the two heights after it: {195, 840, 785} means (195, 840) on a tall screen
    // and (195, 785) on a short one.
    constexpr Spot(float x, float tallY, float shortY) : ScreenPair{{x, tallY}, {x, shortY}} {}
};

// Whole-number division: 28 entries at 4 a page make 7 pages, numbered 0 to 6. Entries left over
// after the last full page would have no page to appear on.
constexpr int pageCount = static_cast<int>(tables::diaryEntryCount) / tables::diaryEntriesPerPage;
constexpr int lastPage = pageCount - 1;
constexpr int lastIndex = static_cast<int>(tables::diaryEntryCount) - 1;

constexpr Spot frameSpot = {320, screenMiddle, 515};

// ------------------------------------------------------------ page view

struct ZukanSlot {
    Spot name, picture, firstMedal;
    // Kept as a member pointer so that a table row can name the handler and addZukanButton can
    // call it on the diary at hand. The handlers must be public for these tables to name them.
    void (Diary::*open)(Diary::Node*, Diary::TouchEventType);
};

// Upper left, upper right, lower left, lower right. The entry buttons lie
// on the pictures.
constexpr ZukanSlot zukanSlots[] = {
    {{195, 840, 785}, {195, 740, 685}, {145, 625, 565}, &Diary::onTapZukanMini1},
    {{445, 840, 785}, {450, 740, 685}, {395, 625, 565}, &Diary::onTapZukanMini2},
    {{195, 490, 435}, {195, 400, 335}, {145, 285, 225}, &Diary::onTapZukanMini3},
    {{445, 490, 435}, {450, 400, 335}, {395, 285, 225}, &Diary::onTapZukanMini4},
};
// The loops over a page index this table up to diaryEntriesPerPage, so a shorter table would be
// read past its end.
static_assert(std::size(zukanSlots) == tables::diaryEntriesPerPage);

constexpr float medalSpacing = 55;
// Same order as the three lights in zukanCharaCreate; medal m of slot i sits at i * 3 + m in
// zukanMedal, so the two orders must change together.
constexpr const char* medalPictures[] = {"kunCopper.png", "kunSilver.png", "kunGold.png"};

// The arrows and the return button serve both views.
struct ZukanButton {
    int tag, z;
    const char* image;
    Spot at;
    void (Diary::*handler)(Diary::Node*, Diary::TouchEventType);
};

constexpr ZukanButton nextArrow = {
    tag::zukanNext, 31, "arrowR.png", {568, screenMiddle, screenMiddle}, &Diary::onTapZukanNext};
constexpr ZukanButton backArrow = {
    tag::zukanBack, 32, "arrowL.png", {14, screenMiddle, screenMiddle}, &Diary::onTapZukanBack};
constexpr ZukanButton returnButton = {
    tag::zukanReturn, 32, "returnBackButton.png", {450, 200, 160}, &Diary::onTapZukanReturn};

// ---------------------------------------------------------- detail view

struct ZukanPanel {
    int tag, z;
    float width, height;
    engine::Color4B color;
    Spot at;
};

// The outer and inner panel share one spot. The inner is 7 narrower and 9 lower and lies one z
// higher, which leaves a little of the outer showing past it.
constexpr ZukanPanel zukanPanels[] = {
    {tag::zukanPanelOuter, 25, 395, 285, {223, 209, 125, 150}, {320, 420, 370}},
    {tag::zukanPanelInner, 26, 388, 276, {203, 199, 105, 150}, {320, 420, 370}},
    {tag::zukanRarityBar, 25, 165, 40, {245, 109, 36, 180}, {200, 780, 710}},
    {tag::zukanCountBar, 25, 165, 40, {245, 109, 36, 180}, {200, 670, 600}},
};

struct ZukanText {
    int tag, z;
    const char* text;  // captions only; the rest is filled per entry
    const char* font;
    float size;
    engine::Color3B color;
    // The name starts at a fixed x and grows to the right, so long and short names begin at the
    // same place.
    bool leftAnchored;
    Spot at;
};

constexpr engine::Color3B ink = {10, 10, 10};
constexpr engine::Color3B black = engine::Color3B::black();
constexpr engine::Color3B white = engine::Color3B::white();

// Rows with an empty text get theirs from zukanCharaChangeBig, which finds the labels by tag. The
// order of rows is therefore free, but the tags are not.
constexpr ZukanText zukanTexts[] = {
    {tag::zukanName, 29, "", "Arial Rounded MT Bold", 29, ink, true, {114, 820, 770}},
    {tag::zukanDescription, 27, "", "Arial", 25, black, false, {320, 415, 365}},
    {tag::zukanRarityCaption, 27, "レア度", "Arial", 25, black, false, {200, 780, 710}},
    {tag::zukanRarity, 28, "", "ヒラギノ角ゴ ProN W3", 25, black, false, {200, 725, 655}},
    {tag::zukanCountCaption, 27, "遊んでた回数", "Arial", 25, black, false, {200, 670, 600}},
    {tag::zukanCount, 28, "", "ヒラギノ角ゴ ProN W3", 28, black, false, {200, 612, 542}},
};

// Tall screen, short screen: the short one sits a little to the left too.
constexpr engine::Vec2 detailPictureAt[] = {{420, 740}, {410, 670}};

// What the detail view takes away when it closes, the picture aside.
constexpr int detailTags[] = {
    tag::zukanBigFrame, tag::zukanCount,       tag::zukanCountCaption, tag::zukanRarityCaption, tag::zukanRarity,
    tag::zukanName,     tag::zukanDescription, tag::zukanPanelOuter,   tag::zukanRarityBar,     tag::zukanPanelInner,
    tag::zukanCountBar, tag::zukanNext,        tag::zukanBack,         tag::zukanReturn,
};

// A page turn in the detail view: two copies of the frame slide across and
// go away.
struct SlideLeg {
    float fromX, toX;
    double seconds;
};
// Both legs start together. Going forward, the first copy leaves to the left in 0.25 s while the
// second comes in from the right in 0.16 s. Going back, the first copy comes in from the left and
// the second leaves to the right.
constexpr SlideLeg slideNext[] = {{60, -640, 0.25}, {640, 60, 0.16}};
constexpr SlideLeg slideBack[] = {{-640, 60, 0.25}, {60, 640, 0.16}};

// ------------------------------------------------------------- helpers

engine::Vec2 place(const engine::Node& room, const Spot& s, bool shortScreen) {
    // Chooses the height for the screen class first, then turns the design point into a position
    // for the visible size.
    return s.pick(shortScreen).on(room.services().getVisibleSize());
}

// Swaps a picture in through the texture cache; a picture that is missing
// leaves the hidden one rather than another entry's.
void showPicture(engine::Sprite* sprite, const char* picture, bool seen) {
    // Sprite creation can fail and leave a slot's pointer null; such a slot is passed over while
    // the rest of the view still fills.
    if (!sprite) return;
    auto& textures = sprite->services().textureCache();
    auto texture = textures.addImage(picture);
    if (!texture) {
        engine::logWarning(std::string("図鑑の画像がありません: ") + picture);
        texture = textures.addImage(tables::hiddenPicture);
    }
    if (texture) sprite->setTexture(texture);
    // Set on each call because the same sprite serves one entry after another. Without it, a seen
    // entry following an unseen one would stay black.
    sprite->setColor(seen ? white : black);
}

// The frame of either view, at twice its picture's size.
void addFrame(engine::Node& room, const char* picture, int z, int tag, bool shortScreen) {
    if (auto frame = engine::Sprite::create(room.services(), picture)) {
        frame->setScale(2);
        frame->setAnchorPoint({0.5f, 0.5f});
        frame->setPosition(place(room, frameSpot, shortScreen));
        room.addChild(frame, z, tag);
    }
}

// Takes the member by reference so that it ends up empty: the node leaves the room first, then the
// diary lets go of its own hold. Calling it again on an emptied pointer does nothing.
void dropNode(engine::Ptr<engine::Sprite>& sprite) {
    if (sprite) sprite->removeFromParent();
    sprite.reset();
}

}  // namespace

bool Diary::shortScreen() const { return room_.shortScreen == 1; }

// ---------------------------------------------------------- open, close

void Diary::onTapZukan(Node*, TouchEventType) {
    // Opening needs play to be running with no teaser out. Closing, in the branches below, has no
    // such condition, because an open diary has itself moved the room out of the playing state.
    if (!isZukanMini && !isZukanBig && room_.playState() == PlayState::playing && !room_.isJyarashi) {
        openPageView();
        // Asked for here and not in openPageView, so they come with a fresh opening but not with a
        // return from the detail view.
        room_.showTweetButton();
        room_.alignmentChange();
    } else if (isZukanMini) {
        zukanMiniDelete();
    } else if (isZukanBig) {
        zukanBigDelete();
    }
}

void Diary::onTapZukanReturn(Node*, TouchEventType) {
    if (isZukanMini) {
        zukanMiniDelete();
        return;
    }
    if (isZukanBig) {
        zukanBigDelete();
        // Has to follow the delete, which puts the room back into play; openPageView then sets the
        // diary state again. zukanPage is untouched by turning in the detail view, so this shows
        // the page the entry was opened from, not the page of the entry last seen.
        openPageView();
    }
}

void Diary::openPageView() {
    isZukanMini = true;
    zukanBackCreateMini();
    showZukanNextButton();
    showZukanBackButton();
    zukanMimiButtons();
    showZukanReturnButton();
}

// --------------------------------------------------------------- buttons

namespace {

// The button goes on the room; its handler is the diary's, which lives as
// long as the room does.
void addZukanButton(Diary& diary, engine::Node& room, const ZukanButton& b, engine::Vec2 anchor, engine::Vec2 at) {
    // The handler is copied into the lambda because b may be a local of the caller, as in
    // zukanMimiButtons, and is gone by the time of the tap. The diary is held by reference and so
    // must outlive the button.
    auto button = engine::addButton(room, b.image, at, b.z, b.tag, [&diary, h = b.handler](Diary::Node* s) {
        (diary.*h)(s, Diary::TouchEventType::Ended);
    });
    if (button) button->setAnchorPoint(anchor);
}

}  // namespace

void Diary::showZukanNextButton() {
    // Anchored at its left edge, like the other arrow and the return button, so the x in the table
    // is where the image begins. Entry buttons are anchored at their middle instead.
    addZukanButton(*this, room_, nextArrow, {0, 0.5f}, place(room_, nextArrow.at, shortScreen()));
}

void Diary::showZukanBackButton() {
    addZukanButton(*this, room_, backArrow, {0, 0.5f}, place(room_, backArrow.at, shortScreen()));
}

void Diary::showZukanReturnButton() {
    addZukanButton(*this, room_, returnButton, {0, 0.5f}, place(room_, returnButton.at, shortScreen()));
}

void Diary::zukanMimiButtons() {
    for (int i = 0; i < tables::diaryEntriesPerPage; ++i) {
        const ZukanSlot& slot = zukanSlots[i];
        // Built on the spot from the slot, with consecutive tags from zukanEntryFirst. Its z of 23
        // puts it above the picture at 22.
        const ZukanButton entry = {tag::zukanEntryFirst + i, 23, "zukanWakuMini_dammy.png", slot.picture, slot.open};
        addZukanButton(*this, room_, entry, {0.5f, 0.5f}, place(room_, slot.picture, shortScreen()));
    }
}

// ------------------------------------------------------------- page view

void Diary::zukanBackCreateMini() {
    room_.setPlayState(PlayState::zukan);
    const bool shortLayout = shortScreen();

    addFrame(room_, "zukanWakuMini_h4.png", 19, tag::zukanMiniFrame, shortLayout);
    for (int i = 0; i < tables::diaryEntriesPerPage; ++i) {
        // Created empty; zukanCharaCreate finds it by tag and writes the name.
        auto name = engine::Label::createWithSystemFont("", "Arial Rounded MT Bold", 20);
        name->setColor(ink);
        name->setAnchorPoint({0.5f, 0});
        name->setPosition(place(room_, zukanSlots[i].name, shortLayout));
        room_.addChild(name, 20, tag::zukanMiniNameFirst + i);
    }
    for (int i = 0; i < tables::diaryEntriesPerPage; ++i) {
        auto picture = engine::Sprite::create(room_.services(), tables::hiddenPicture);
        // Stored before the null check, so a failed creation also replaces whatever the slot held
        // before.
        zukanCharaMini[i] = picture;
        if (!picture) continue;
        picture->setScale(1);
        picture->setPosition(place(room_, zukanSlots[i].picture, shortLayout));
        // All four pictures carry the same tag, as does the detail picture, so a tag cannot tell
        // them apart. They are taken down through the kept pointers instead.
        room_.addChild(picture, 22, tag::zukanPicture);
    }
    for (int i = 0; i < tables::diaryEntriesPerPage; ++i) {
        const engine::Vec2 first = place(room_, zukanSlots[i].firstMedal, shortLayout);
        for (int m = 0; m < 3; ++m) {
            auto medal = engine::Sprite::create(room_.services(), medalPictures[m]);
            // Slot 2's gold medal, for example, lands at 2 * 3 + 2 = 8.
            zukanMedal[i * 3 + m] = medal;
            if (!medal) continue;
            medal->setScale(0.35f);
            medal->setPosition(first.x + medalSpacing * m, first.y);
            room_.addChild(medal, 21, tag::zukanMedalFirst + i * 3 + m);
        }
    }
    // Comes last because it fills the labels, pictures and medals made above.
    zukanCharaCreate();
}

void Diary::zukanMiniDelete() {
    if (isZukanMini) {
        room_.removeChildByTag(tag::tweetButton);
        for (int i = 0; i < tables::diaryEntriesPerPage; ++i) room_.removeChildByTag(tag::zukanMiniNameFirst + i);
        room_.removeChildByTag(tag::zukanMiniFrame);
        for (auto& picture : zukanCharaMini) dropNode(picture);
        for (auto& medal : zukanMedal) dropNode(medal);
        // Clears a whole run of tags, from the next arrow to the fourth entry button. This relies
        // on the arrows, the return button and the entry buttons being numbered inside that run;
        // any other child given a tag in it would go as well.
        for (int t = tag::zukanNext; t < tag::zukanEntryFirst + tables::diaryEntriesPerPage; ++t)
            room_.removeChildByTag(t);
        room_.removeChildByTag(tag::alignmentBadge);
    }
    isZukanMini = false;
    room_.setPlayState(PlayState::playing);
    room_.startPlayLoops();
}

// ----------------------------------------------------------- detail view

void Diary::onTapZukanMini1(Node*, TouchEventType) { openZukanEntry(1); }
void Diary::onTapZukanMini2(Node*, TouchEventType) { openZukanEntry(2); }
void Diary::onTapZukanMini3(Node*, TouchEventType) { openZukanEntry(3); }
void Diary::onTapZukanMini4(Node*, TouchEventType) { openZukanEntry(4); }

// Seen or not, every slot opens: an unseen entry shows as a hidden one.
void Diary::openZukanEntry(int slot) {
    // Slots count from 1 and the index from 0: page 2, slot 3 gives 2 * 4 + 3 - 1 = 10, the
    // eleventh entry.
    zukanIndex = zukanPage * tables::diaryEntriesPerPage + slot - 1;
    // Must run before the new view is built. It removes the arrows and return button by tags the
    // detail view uses again, and it sets the room to playing, which zukanBackCreate then turns
    // back into the diary state.
    zukanMiniDelete();
    zukanBackCreate();
    showZukanNextButton();
    showZukanBackButton();
    showZukanReturnButton();
    isZukanBig = true;
}

void Diary::zukanBackCreate() {
    room_.setPlayState(PlayState::zukan);
    const bool shortLayout = shortScreen();

    addFrame(room_, "zukanWakuBig_h.png", 23, tag::zukanBigFrame, shortLayout);
    for (const ZukanPanel& p : zukanPanels) {
        auto panel = engine::LayerColor::create(p.color, p.width, p.height);
        panel->setAnchorPoint({0.5f, 0.5f});
        panel->setPosition(place(room_, p.at, shortLayout));
        room_.addChild(panel, p.z, p.tag);
    }
    for (const ZukanText& t : zukanTexts) {
        auto label = engine::Label::createWithSystemFont(t.text, t.font, t.size);
        label->setColor(t.color);
        if (t.leftAnchored) {
            label->setAnchorPoint({0, 0});
            label->setAlignment(engine::TextAlign::Left);
        }
        label->setPosition(place(room_, t.at, shortLayout));
        room_.addChild(label, t.z, t.tag);
    }
    zukanCharaBig = engine::Sprite::create(room_.services(), tables::hiddenPicture);
    if (zukanCharaBig) {
        zukanCharaBig->setScale(1.3f);
        zukanCharaBig->setPosition(detailPictureAt[shortLayout ? 1 : 0]);
        room_.addChild(zukanCharaBig, 30, tag::zukanPicture);
    }
    // Fills the empty labels and the picture, so it has to wait until they are all on the room.
    zukanCharaChangeBig();
}

// Takes the picture down through its pointer and the rest by tag. The arrows and return button go
// too, so a caller that reopens the page view creates them anew.
void Diary::zukanBigDelete() {
    if (isZukanBig) {
        dropNode(zukanCharaBig);
        for (int t : detailTags) room_.removeChildByTag(t);
    }
    room_.setPlayState(PlayState::playing);
    room_.startPlayLoops();
    isZukanBig = false;
}

// ------------------------------------------------------------ turning

void Diary::onTapZukanNext(Node*, TouchEventType) {
    // At most one of the two flags is set, since each view is closed before the other is flagged
    // open, so a tap turns either the page or the entry.
    if (isZukanMini) {
        // Wraps round: page 6 is followed by page 0.
        zukanPage = zukanPage >= lastPage ? 0 : zukanPage + 1;
        zukanCharaCreate();
    }
    if (isZukanBig) {
        zukanSlide(true);
        // Steps through entries across page borders, from 3 to 4 and from 27 back to 0, without
        // moving zukanPage.
        zukanIndex = zukanIndex >= lastIndex ? 0 : zukanIndex + 1;
        zukanCharaChangeBig();
    }
}

void Diary::onTapZukanBack(Node*, TouchEventType) {
    if (isZukanMini) {
        // The wrap in the other direction: page 0 goes to page 6, and below, entry 0 goes to entry
        // 27.
        zukanPage = zukanPage <= 0 ? lastPage : zukanPage - 1;
        zukanCharaCreate();
    }
    if (isZukanBig) {
        zukanSlide(false);
        zukanIndex = zukanIndex <= 0 ? lastIndex : zukanIndex - 1;
        zukanCharaChangeBig();
    }
}

// The moving copies are bare frames at z 19, behind the standing frame at 23, and the entry's
// contents change at once without sliding. They have their own tag, which the detail view's
// cleanup does not list, because each removes itself when its move ends.
void Diary::zukanSlide(bool next) {
    const float y = place(room_, frameSpot, shortScreen()).y;
    // Both tables have two legs and so the same array type, which lets this expression choose
    // between them. Giving one a third leg alone would not compile.
    for (const SlideLeg& leg : next ? slideNext : slideBack) {
        auto copy = engine::Sprite::create(room_.services(), "zukanWakuBig_h.png");
        if (!copy) continue;
        copy->setScale(2);
        // Anchored at the left edge, so the x values of a leg say where the frame's left side
        // starts and stops.
        copy->setAnchorPoint({0, 0.5f});
        copy->setPosition(leg.fromX, y);
        room_.addChild(copy, 19, tag::zukanSlide);
        copy->runAction(engine::Sequence::create(
            {engine::MoveTo::create(leg.seconds, {leg.toX, y}), engine::RemoveSelf::create()}));
    }
}

// --------------------------------------------------------------- fills

// Counts come from the room's members each time, so a trick seen while the
// diary was closed shows at the next opening.
void Diary::zukanCharaCreate() {
    for (int i = 0; i < tables::diaryEntriesPerPage; ++i) {
        // Entry numbers start at 1: the last slot of page 6 asks for 6 * 4 + 3 + 1 = 28. A number
        // without an entry leaves its slot as it was.
        const TrickInfo* entry = findDiaryEntry(zukanPage * tables::diaryEntriesPerPage + i + 1);
        if (!entry) continue;
        const int count = room_.countOf(*entry);
        const bool seen = count >= 1;
        showPicture(zukanCharaMini[i].get(), seen ? entry->diary.picture : tables::hiddenPicture, seen);
        room::setLabelText(&room_, tag::zukanMiniNameFirst + i,
                           seen ? entry->diary.pageName : hiddenEntryName(diaryNumber(*entry)));
        const MedalLevels m = medalsFor(count);
        const bool lit[] = {m.copper, m.silver, m.gold};
        for (int k = 0; k < 3; ++k)
            if (const auto& medal = zukanMedal[i * 3 + k]) medal->setColor(lit[k] ? white : black);
    }
}

// Fills the detail view for zukanIndex, both when it is built and after each turn. It reuses the
// labels already on the room, so a turn creates no new ones.
void Diary::zukanCharaChangeBig() {
    const TrickInfo* entry = findDiaryEntry(zukanIndex + 1);
    if (!entry) return;
    const int count = room_.countOf(*entry);
    const bool seen = count >= 1;
    // Written for unseen entries too, which therefore show 0 beside their hidden name and rarity.
    room::setLabelText(&room_, tag::zukanCount, std::to_string(count));
    showPicture(zukanCharaBig.get(), seen ? entry->diary.picture : tables::hiddenPicture, seen);
    room::setLabelText(&room_, tag::zukanName, seen ? entry->diary.detailName : hiddenEntryName(diaryNumber(*entry)));
    room::setLabelText(&room_, tag::zukanDescription, seen ? entry->diary.description : tables::hiddenDescription);
    room::setLabelText(&room_, tag::zukanRarity, seen ? entry->diary.rarity : tables::hiddenRarity);
}
