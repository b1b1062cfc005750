#pragma once
// The observation diary (zukan): a page view of four entries and a detail
// view of one. It draws straight onto the room, with the room's own tags and
// z-orders, rather than onto a layer of its own, so the room's children stay
// what they were. It reads the room's play state, teaser flag, trick counters
// and screen class, and asks the room for the share button and the badge on
// opening and for the play loops on closing.
#include <array>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/ui.h"

class GameLayer;

class Diary {
public:
    using Node = engine::Node;
    using TouchEventType = engine::TouchEventType;

    explicit Diary(GameLayer& room) : room_(room) {}
    Diary(const Diary&) = delete;
    Diary& operator=(const Diary&) = delete;

    // The room's diary button: opens the page view in play, closes either view.
    void onTapZukan(Node* sender, TouchEventType type);
    // The buttons of the open diary.
    void onTapZukanNext(Node* sender, TouchEventType type);
    void onTapZukanBack(Node* sender, TouchEventType type);
    void onTapZukanMini1(Node* sender, TouchEventType type);
    void onTapZukanMini2(Node* sender, TouchEventType type);
    void onTapZukanMini3(Node* sender, TouchEventType type);
    void onTapZukanMini4(Node* sender, TouchEventType type);
    void onTapZukanReturn(Node* sender, TouchEventType type);

    // The page shown (0 to 6), the entry shown (0 to 27) and which view is
    // open; the room dumps them under these names.
    int zukanPage = 0;
    int zukanIndex = 0;
    bool isZukanMini = false;
    bool isZukanBig = false;

private:
    friend struct DiaryViews;  // the diary's tests look at its pictures

    void openPageView();  // the page view and its buttons, share button and badge aside
    void zukanBackCreateMini();
    void showZukanNextButton();
    void showZukanBackButton();
    void showZukanReturnButton();
    void zukanMimiButtons();
    void openZukanEntry(int slot);
    void zukanBackCreate();
    void zukanMiniDelete();
    void zukanBigDelete();
    void zukanSlide(bool next);
    void zukanCharaCreate();
    void zukanCharaChangeBig();
    bool shortScreen() const;  // the room's screen class

    GameLayer& room_;
    // Pictures of the page's four slots, their twelve medals, the detail
    // picture.
    std::array<engine::Ptr<engine::Sprite>, 4> zukanCharaMini{};
    std::array<engine::Ptr<engine::Sprite>, 12> zukanMedal{};
    engine::Ptr<engine::Sprite> zukanCharaBig;
};
