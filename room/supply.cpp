// The niboshi supply while the room is open: the 0.2 s tick, its credit
// about every 9 s, and the food left on the floor last time coming back.
#include <optional>

#include "engine/saturate.h"
#include "engine/services.h"
#include "game/saved_keys.h"
#include "platform/ad_network.h"
#include "room/game_layer.h"
#include "room/room_util.h"
#include "room/tags.h"

namespace {

constexpr float creditInterval = 9.0f;
constexpr float idleBeforeCountdown = 8.0f;
constexpr int countdownSteps = 3;

// Walked top to bottom; the first row that matches gives the cap. Not the
// same conditions as the lump credit for time away.
struct NiboshiCap {
    int zukanAll;  // -1: any
    int medalAll;  // -1: any
    int minLevel;
    int cap;
};

constexpr NiboshiCap niboshiCaps[] = {
    {1, 1, 0, 400}, {1, -1, 0, 300}, {-1, -1, 8, 200}, {-1, -1, 5, 150}, {-1, -1, 0, 100},
};

int tickCap(int zukanAll, int medalAll, int level) {
    for (const auto& row : niboshiCaps) {
        if (row.zukanAll != -1 && row.zukanAll != zukanAll) continue;
        if (row.medalAll != -1 && row.medalAll != medalAll) continue;
        if (level < row.minLevel) continue;
        return row.cap;
    }
    return niboshiCaps[std::size(niboshiCaps) - 1].cap;
}

}  // namespace

void GameLayer::paramBonus(float dt) {
    niboshiTimer += dt;
    idleTimer += dt;

    refreshItemLabels();
    RoomSave save = roomSave();
    niboshiNum = save.niboshiOthersMayHaveChanged();

    if (idleTimer > idleBeforeCountdown) {
        if (room::hasChildWithTag(this, tag::food)) {
            waitCount = 0;
            isWaiting = false;
        } else if (waitCount < countdownSteps) {
            ++waitCount;
        } else {
            isWaiting = true;
            waitCount = 0;
            idleTimer = 0;
        }
    }

    if (niboshiTimer > creditInterval) {
        kaifukuNiboshi();
        niboshiTimer = 0;
    }

    save.setNiboshi(niboshiNum);
}

void GameLayer::kaifukuNiboshi() {
    // A stock above the cap (food handed back) is left as it is.
    if (niboshiNum < tickCap(zukanAll, medalAll, level)) {
        ++niboshiNum;
        ++niboshiCredited;
        roomSave().setNiboshi(niboshiNum);
    }
}

void GameLayer::oitaNiboshiKaifuku() {
    const bool niboshiWasOnFloor = amariNiboshi != 0;
    if (niboshiWasOnFloor) {
        // Handed back whole: no cap applies.
        niboshiNum = engine::saturatingAdd(niboshiNum, amariNiboshi);
        niboshiHandedBack = engine::saturatingAdd(niboshiHandedBack, amariNiboshi);
        amariNiboshi = 0;
    }
    std::optional<NekokanStep> nekokanBack;
    if (amariNekokan != 0) {
        const int held = platform::AdNetwork::getItemCount(services().host(), keys::nekokanItem);
        nekokanBack = NekokanStep{held, engine::saturatingAdd(held, 1)};
    }
    // The floors are emptied, and the can's way back recorded, before the
    // wallet takes it.
    RoomSave save = roomSave();
    save.setFoodHandedBack(niboshiNum, niboshiWasOnFloor, nekokanBack);
    if (nekokanBack) {
        platform::AdNetwork::addItemCount(services().host(), keys::nekokanItem, 1);
        nekokanNum = platform::AdNetwork::getItemCount(services().host(), keys::nekokanItem);
        save.setNekokanStepDone();
        ++nekokanHandedBack;
        amariNekokan = 0;
    }
}
