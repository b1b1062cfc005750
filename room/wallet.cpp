// The can wallet: cans live in the ad network's cloud wallet; the room only
// mirrors the count it last read or wrote.
#include "game/saved_keys.h"
#include "engine/director.h"
#include "platform/ad_network.h"
#include "room/game_layer.h"

using platform::AdNetwork::getItemCount;

void GameLayer::nekokanIncrease() {
    platform::AdNetwork::addItemCount(keys::nekokanItem, 10);
    nekokanGiven += 10;
    nekokanNum = getItemCount(keys::nekokanItem);
}

void GameLayer::nekokanReduce() {
    --nekokanNum;
    platform::AdNetwork::setItemCount(keys::nekokanItem, nekokanNum);
}

void GameLayer::firstNekokanNumCheck() {
    // Asked only so the wallet syncs; the answer itself is not needed.
    platform::AdNetwork::getItems();
    nekokanNum = getItemCount(keys::nekokanItem);
    // The 30 cans did not arrive: make the next start a first start again.
    // The next tick's flush stores it.
    if (nekokanNum == 0) engine::director().settings().setInteger(keys::firstBoot, 0);
}
