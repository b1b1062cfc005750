#pragma once
// Looks at what the room shows: banner texts by tag 42, labels by tag.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/label.h"
#include "room/game_layer.h"
#include "room/tags.h"

namespace probe {

// Texts of the banners on screen, in the order they were put up.
inline std::vector<std::string> bannerTexts(const GameLayer& room) {
    std::vector<const engine::Node*> found;
    for (const auto& c : room.getChildren())
        if (c->getTag() == tag::banner) found.push_back(c.get());
    std::sort(found.begin(), found.end(),
              [](const engine::Node* a, const engine::Node* b) { return a->orderOfArrival() < b->orderOfArrival(); });
    std::vector<std::string> texts;
    for (const engine::Node* n : found)
        if (auto* l = dynamic_cast<const engine::Label*>(n)) texts.push_back(l->getString());
    return texts;
}

inline std::string labelText(const GameLayer& room, int t) {
    auto* l = dynamic_cast<const engine::Label*>(room.getChildByTag(t));
    return l ? l->getString() : "(none)";
}

inline const char* const levelUpText = "        なつき度UP！ねこ缶+10";
inline const char* const medalText = "      金猫メダルゲット！ねこ缶+10";
inline const char* const niboshiCapText = "            ニボシ保留上限UP!";
inline const char* const expBonusText = "           ラッキーEXPボーナス!";

}  // namespace probe
