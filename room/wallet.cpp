// The can wallet: cans live in the ad network's cloud wallet; the room only
// mirrors the count it last read or wrote.
#include "game/saved_keys.h"
#include "platform/ad_network.h"
#include "platform/purchase_data.h"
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

bool GameLayer::walletHasNekokan() {
    std::vector<platform::PurchaseItem> items;
    std::string error;
    if (!platform::parsePurchaseData(platform::AdNetwork::getItems(), items, error)) return false;
    for (const auto& item : items)
        if (item.id == keys::nekokanItem) return true;
    return false;
}

void GameLayer::grantFirstNekokan() {
    // The first-start gift goes only to a wallet that never held cans: a
    // lost settings file must not reset cans the player bought.
    if (!walletHasNekokan()) platform::AdNetwork::setItemCount(keys::nekokanItem, 30);
}

void GameLayer::firstNekokanNumCheck() {
    // Asking also makes the wallet sync.
    const bool known = walletHasNekokan();
    nekokanNum = getItemCount(keys::nekokanItem);
    // The 30 cans did not arrive: make the next start a first start again.
    // The next tick's flush stores it. A wallet that holds none is no failed gift.
    if (nekokanNum == 0 && !known) roomSave().writeFirstBootAgain();
}
