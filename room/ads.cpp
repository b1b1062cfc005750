// The room's ads: an interstitial after every trick, preloaded at set-up.
#include "platform/ads.h"
#include "engine/log.h"
#include "room/game_layer.h"

void GameLayer::showAds() {
    platform::AdsPlugin* ads = platform::pluginFramework().getAdsPlugin();
    if (!ads) return;
    ads->setDebugMode(true);
    if (ads->isAdTypeSupported(platform::kAdInterstitial, 1)) ads->showAds(platform::kAdInterstitial, 1, -1.0f, -1.0f);
}

void GameLayer::preload() {
    if (platform::AdsPlugin* ads = platform::pluginFramework().getAdsPlugin())
        ads->preloadAds(platform::kAdInterstitial, 1);
}
