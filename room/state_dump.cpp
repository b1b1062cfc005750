// What the room tells the headless driver: every member under its own name,
// the saved ones as their table names them.
#include <cmath>

#include <nlohmann/json.hpp>

#include "room/game_layer.h"
#include "room/saved_fields.h"
#include "sprites/kakureru_sprite.h"

namespace {
// Gives a two-element array, x first. The braces would make an object only if they held pairs that
// begin with a string.
nlohmann::json point(engine::Vec2 p) { return {p.x, p.y}; }
}  // namespace

// Writes into the caller's object and leaves the room unchanged. Members outside the saved table
// are listed by hand, so a new one appears in the dump only if a line is added here.
void GameLayer::dumpState(nlohmann::json& j) const {
    j["playState"] = dumpValue(playState());
    j["totalTime"] = totalTime;
    j["niboshiTimer"] = niboshiTimer;
    j["idleTimer"] = idleTimer;
    j["isWaiting"] = isWaiting;
    j["waitCount"] = waitCount;
    j["shortScreen"] = shortScreen;
    j["catPos"] = point(catPos);
    j["touchPos"] = point(touchPos);
    j["isJyarashi"] = isJyarashi;
    j["blockItems"] = blockItems;
    j["isTashi"] = isTashi;
    j["isHenshin"] = isHenshin;
    j["henshinTrick"] = henshinTrick;
    j["touchReleased"] = touchReleased;
    j["itemType"] = itemType;
    j["zukanPage"] = diary.zukanPage;
    j["zukanIndex"] = diary.zukanIndex;
    j["nekokanNum"] = nekokanNum;
    // Writes 11 scalars and 28 trick counters. The table's own check compares its rows only with
    // each other, so a dump name must also differ from the keys written by hand here, or one value
    // would replace the other.
    for (const SavedField& field : tables::savedFields) j[field.dumpName] = field.of(*this);
    j["jyarashiCaught"] = jyarashiCaught;
    j["isZukanMini"] = diary.isZukanMini;
    j["isZukanBig"] = diary.isZukanBig;
    j["radius"] = radius;
    // A box is held only during a drag in the transformation; otherwise the key is still present,
    // as null.
    j["touchedDanbo"] = touchedDanbo ? nlohmann::json(touchedDanbo->getTag()) : nlohmann::json(nullptr);
    j["henshinGauge"] = henshinGauge ? nlohmann::json(henshinGauge->getPercentage()) : nlohmann::json(nullptr);
    if (catNode) {
        // The frame is rounded to two decimals, so 12.346 becomes 12.35. The inRoom entry is
        // needed because catNode can outlive its place in the room: catHenshin removes the cat by
        // tag without clearing the pointer.
        j["catNode"] = {{"animation", catNode->animationName()},
                        {"frame", std::round(static_cast<double>(catNode->currentFrame()) * 100) / 100},
                        {"blending", catNode->isBlending()},
                        {"inRoom", catNode->getParent() == this},
                        {"position", point(catNode->getPosition())}};
    } else {
        j["catNode"] = nullptr;
    }
    // Looked up by name in a string, so the compiler will not notice if the scheduled name
    // changes.
    j["catChaseScheduled"] = isScheduled("catChase");
    j["paramBonusScheduled"] = isScheduled("paramBonus");
    j["updateScheduled"] = isUpdateScheduled();
    j["niboshiPutOut"] = niboshiPutOut;
    j["niboshiEaten"] = niboshiEaten;
    j["niboshiCredited"] = niboshiCredited;
    j["niboshiHandedBack"] = niboshiHandedBack;
    j["nekokanPutOut"] = nekokanPutOut;
    j["nekokanEaten"] = nekokanEaten;
    j["nekokanHandedBack"] = nekokanHandedBack;
    j["nekokanGiven"] = nekokanGiven;
}
