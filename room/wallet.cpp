// The can wallet: cans live in the ad network's cloud wallet; the room only
// mirrors the count it last read or wrote.
#include <string>

#include "engine/log.h"
#include "engine/saturate.h"
#include "engine/services.h"
#include "game/saved_keys.h"
#include "platform/ad_network.h"
#include "platform/purchase_data.h"
#include "room/game_layer.h"

using platform::AdNetwork::getItemCount;

void GameLayer::nekokanIncrease() {
    // What earned the cans is flushed with their step, before the wallet
    // changes: a kill after it must not leave the old level or count to
    // earn them again, and one before it is completed at the next start.
    const int held = getItemCount(services().host(), keys::nekokanItem);
    const NekokanStep gift{held, engine::saturatingAdd(held, 10)};
    RoomSave save = roomSave();
    save.setNekokanGift(gift);
    platform::AdNetwork::addItemCount(services().host(), keys::nekokanItem, 10);
    nekokanGiven += 10;
    nekokanNum = getItemCount(services().host(), keys::nekokanItem);
    save.setNekokanStepDone();
}

bool GameLayer::nekokanReduce() {
    // One of what the wallet holds, not of the room's copy: cans may have
    // arrived since the room last looked.
    const int held = getItemCount(services().host(), keys::nekokanItem);
    if (held <= 0) {
        nekokanNum = held;
        return false;
    }
    const NekokanStep out{held, held - 1};
    RoomSave save = roomSave();
    save.setNekokanPutOut(out);
    platform::AdNetwork::setItemCount(services().host(), keys::nekokanItem, out.to);
    nekokanNum = out.to;
    save.setNekokanStepDone();
    return true;
}

void GameLayer::settleNekokanStep(const std::optional<NekokanStep>& step) {
    if (!step) return;
    const int held = getItemCount(services().host(), keys::nekokanItem);
    // Killed before the wallet changed: change it now. A can taken for the
    // floor then comes back with the floor's hand-back; a can handed back
    // arrives.
    if (held == step->from) {
        platform::AdNetwork::setItemCount(services().host(), keys::nekokanItem, step->to);
    } else if (held != step->to) {
        engine::logWarning("wallet: a can step from " + std::to_string(step->from) + " to " + std::to_string(step->to) +
                           " found the wallet at " + std::to_string(held) + "; keeping what the wallet holds");
    }
    roomSave().setNekokanStepDone();
}

bool GameLayer::walletHasNekokan() {
    std::vector<platform::PurchaseItem> items;
    std::string error;
    if (!platform::parsePurchaseData(platform::AdNetwork::getItems(services().host()), items, error)) return false;
    for (const auto& item : items)
        if (item.id == keys::nekokanItem) return true;
    return false;
}

void GameLayer::grantFirstNekokan() {
    // The first-start gift goes only to a wallet that never held cans: a
    // lost settings file must not reset cans the player bought.
    if (!walletHasNekokan()) platform::AdNetwork::setItemCount(services().host(), keys::nekokanItem, 30);
}

void GameLayer::firstNekokanNumCheck() {
    // Asking also makes the wallet sync.
    const bool known = walletHasNekokan();
    nekokanNum = getItemCount(services().host(), keys::nekokanItem);
    // The 30 cans did not arrive: make the next start a first start again.
    // The next tick's flush stores it. A wallet that holds none is no failed gift.
    if (nekokanNum == 0 && !known) roomSave().writeFirstBootAgain();
}
