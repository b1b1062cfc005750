/*
 * Runs the store screen: it places pictures and buttons from a per-screen layout, opens the ad
 * network's purchase view, shows a credits panel and sometimes offers an ad button. init saves the
 * time and preloads the interstitial; onEnter then builds the screen, starts the music and puts
 * the banner up. Child tags serve as the state for the credits panel and the ad button: code looks
 * a tag up to see whether one is open and removes it by the same tag. Returning to the room stops
 * the music and hides the banner first.
 */
#include "scenes/store_window.h"

#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/label.h"
#include "engine/random.h"
#include "engine/services.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"
#include "game/design_point.h"
#include "game/saved_keys.h"
#include "game/scene_router.h"
#include "game/screen_class.h"
#include "platform/ad_network.h"
#include "platform/deployment.h"

namespace {

namespace storeTag {
inline constexpr int background = 1;
inline constexpr int bannerPlate = 2;
// Looked up to keep a single ad button on screen, and used again to remove it after a tap.
inline constexpr int recommendAd = 3;
inline constexpr int buyButton = 200;
inline constexpr int credits = 300;  // the credits background and its close button
inline constexpr int creditsText = 301;
}  // namespace storeTag

// A picture and its scale: the short screen draws half-size art twice as large.
struct StorePicture {
    const char* image;
    float scale;
};

// Positions are design points; each use turns them into screen positions with on() and the visible
// size.
struct StoreLayout {
    StorePicture background;
    StorePicture bannerPlate;
    DesignPoint buyButton;
    DesignPoint returnButton;
    DesignPoint creditButton;
    DesignPoint credits;  // the credits background and its close button
    DesignPoint creditsText;
    DesignPoint recommendAd;
};

// Both blocks must fill the same fields, since the drawing code does not know which one it was
// given.
constexpr PerScreen<StoreLayout> storeLayout{
    .tall =
        {
            .background = {"store_bg.png", 1.0f},
            .bannerPlate = {"dummyBanner@2x.png", 1.0f},
            .buyButton = {345, 538},
            .returnButton = {450, 100},
            .creditButton = {200, 538},
            .credits = {screenMiddle, screenMiddle},
            .creditsText = {screenMiddle, 525},
            .recommendAd = {550, 210},
        },
    .shortScreen =
        {
            .background = {"store_bg4s_half.png", 2.0f},
            .bannerPlate = {"dummyBanner.png", 2.0f},
            .buyButton = {345, 380},
            .returnButton = {480, 50},
            .creditButton = {200, 380},
            .credits = {screenMiddle, 515},
            .creditsText = {screenMiddle, 485},
            .recommendAd = {250, 80},
        },
};

// With shortScreen 1 the buy button goes to design point 345, 380; with 0 it goes to 345, 538.
constexpr const StoreLayout& layoutFor(int shortScreen) { return storeLayout.pick(shortScreen != 0); }

// The three names come from the deployment data, while the labels and the last line are fixed
// here. The runs of newlines do the spacing, so the text stays one label and one child to remove.
std::string creditsText() {
    const auto& d = platform::deployment();
    return "GameDesign：" + d.creditDesigner + "\n\n\n" + "SE：" + d.creditSoundEffects + "\n\n\n" + "BGM：" +
           d.creditMusic + "\n\n\n\n\n" + "Published by：Quillmoss";
}

}  // namespace

engine::Ptr<engine::Scene> StoreWindow::createScene(engine::Services& services) {
    return createSceneWith<StoreWindow>(services);
}

engine::Ptr<StoreWindow> StoreWindow::create(engine::Services& services) { return createLayer<StoreWindow>(services); }

bool StoreWindow::init() {
    // Asked for this early so the interstitial has time to load before a tap on the ad button
    // wants it.
    preload();
    auto& store = services().settings();
    shortScreen = shortScreenClass() ? 1 : 0;
    // No niboshi tick runs here: the next room credits the time from this.
    store.setInteger64(keys::saveTime, services().clock().now());
    // Flushed at once, so the saved time is not lost if the app is killed while the store is open.
    store.flush();
    return true;
}

void StoreWindow::onEnter() {
    Layer::onEnter();
    createBackground();
    showBuyNekokanButton();
    showReturnButton();
    showCreditButton();
    auto& audio = services().audio();
    // Both volumes are set before the track starts, so it does not begin at the previous scene's
    // level.
    audio.setEffectsVolume(0.2f);
    audio.setBackgroundMusicVolume(0.1f);
    audio.playBackgroundMusic("minato.mp3", true);
    showRecommendAd();
    showAds();
}

void StoreWindow::createBackground() {
    const engine::Size size = services().getVisibleSize();
    const StoreLayout& at = layoutFor(shortScreen);
    // Each picture is checked on its own: one that cannot be made leaves a gap, and the rest of
    // the screen still goes up.
    if (auto bg = engine::Sprite::create(services(), at.background.image)) {
        bg->setScale(at.background.scale);
        bg->setAnchorPoint({0, 0.5f});
        bg->setPosition(0, size.height / 2);
        addChild(bg, 1, storeTag::background);
    }
    if (auto plate = engine::Sprite::create(services(), at.bannerPlate.image)) {
        plate->setScale(at.bannerPlate.scale);
        // Anchored by its top left corner, so y equal to the full height hangs the plate from the
        // top edge. Z 2 puts it over the backdrop at 1.
        plate->setAnchorPoint({0, 1});
        plate->setPosition(0, size.height);
        addChild(plate, 2, storeTag::bannerPlate);
    }
}

void StoreWindow::showBuyNekokanButton() {
    engine::addButton(*this, "buyKanbanButton.png", layoutFor(shortScreen).buyButton.on(services().getVisibleSize()), 4,
                      storeTag::buyButton, [this](Node* s) { onTapBuyNekokanButton(s, TouchEventType::Ended); });
}

void StoreWindow::onTapBuyNekokanButton(Node*, TouchEventType) {
    services().audio().playEffect("door_bell.mp3", false, 1.0f, 0.0f, 1.0f);
    // What is bought there reaches the next room through the wallet's count.
    platform::AdNetwork::openPurchaseView(services().host());
}

void StoreWindow::showReturnButton() {
    auto button = engine::addButton(*this, "returnBackButton.png",
                                    layoutFor(shortScreen).returnButton.on(services().getVisibleSize()), 5,
                                    engine::kNoTag, [this](Node* s) { onTapReturnButton(s, TouchEventType::Ended); });
    // With this anchor the layout's x is the button's left edge, not its middle.
    if (button) button->setAnchorPoint({0, 0.5f});
}

void StoreWindow::onTapReturnButton(Node*, TouchEventType) {
    // Neither the music nor the banner is a child of this layer, so replacing the scene would not
    // end them; both are stopped here first.
    services().audio().stopBackgroundMusic();
    hideAds2();
    // The room is made through its id, which keeps its class out of this file.
    services().replaceScene(makeScene(SceneId::Room, services()), engine::Transition::slideInRight(0.8));
}

void StoreWindow::showCreditButton() {
    engine::addButton(*this, "creditButton.png", layoutFor(shortScreen).creditButton.on(services().getVisibleSize()), 4,
                      engine::kNoTag, [this](Node* s) { onTapCreditButton(s, TouchEventType::Ended); });
}

void StoreWindow::onTapCreditButton(Node*, TouchEventType) {
    // One panel at a time: a second set would outlive the close button.
    if (getChildByTag(storeTag::creditsText)) return;
    const engine::Size size = services().getVisibleSize();
    const StoreLayout& at = layoutFor(shortScreen);
    // The panel is stacked above the store's buttons at 4 to 6: background at 8, text at 9, close
    // button at 10. If this picture is missing, the text and close button still appear, and the
    // check above still works because it looks for the text.
    if (auto bg = engine::Sprite::create(services(), "creditbg.png")) {
        bg->setScale(2);
        bg->setAnchorPoint({0.5f, 0.5f});
        bg->setPosition(at.credits.on(size));
        addChild(bg, 8, storeTag::credits);
    }
    showCreditDammyButton();
    auto text = engine::Label::createWithSystemFont(creditsText(), "Arial Hebrew Light", 22);
    text->setColor({0, 0, 0});
    text->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(at.creditsText.on(size));
    addChild(text, 9, storeTag::creditsText);
}

// Sits at the same point as the credits background but above it. It carries the background's tag
// so that closing can remove both with one tag.
void StoreWindow::showCreditDammyButton() {
    engine::addButton(*this, "creditDammy.png", layoutFor(shortScreen).credits.on(services().getVisibleSize()), 10,
                      storeTag::credits, [this](Node* s) { onTapCreditReturn(s, TouchEventType::Ended); });
}

void StoreWindow::onTapCreditReturn(Node*, TouchEventType) {
    // The background and the close button share their tag.
    removeChildByTag(storeTag::credits);
    // Each call takes one child, so the shared tag needs two calls.
    removeChildByTag(storeTag::credits);
    // Removing the text also lets the credits button open the panel again, since its tag is what
    // that handler checks.
    removeChildByTag(storeTag::creditsText);
}

void StoreWindow::showAds() {
    platform::AdsPlugin* ads = platform::pluginFramework().getAdsPlugin();
    // Without an ads plugin the store simply runs with no banner.
    if (!ads) return;
    ads->setDebugMode(true);
    // The type and slot here must match those in hideAds2.
    if (ads->isAdTypeSupported(platform::kAdBanner, 1)) ads->showAds(platform::kAdBanner, 1, -1.0f, -1.0f);
}

// Uses the same type and slot that preload asked for; a different pair would make the early
// request useless.
void StoreWindow::showAdsInter() {
    platform::AdsPlugin* ads = platform::pluginFramework().getAdsPlugin();
    if (!ads) return;
    ads->setDebugMode(true);
    if (ads->isAdTypeSupported(platform::kAdInterstitial, 2)) ads->showAds(platform::kAdInterstitial, 2, -1.0f, -1.0f);
}

void StoreWindow::hideAds2() {
    if (platform::AdsPlugin* ads = platform::pluginFramework().getAdsPlugin()) ads->hideAds(platform::kAdBanner, 1);
}

void StoreWindow::preload() {
    if (platform::AdsPlugin* ads = platform::pluginFramework().getAdsPlugin())
        ads->preloadAds(platform::kAdInterstitial, 2);
}

void StoreWindow::showRecommendAd() {
    const float r = engine::randomDraw();
    // A draw of exactly 0.5 still shows no button, while 0.51 goes on to add one.
    if (r <= 0.5f) return;
    // Guards against a second button under the same tag, which a single removal would leave
    // behind.
    if (getChildByTag(storeTag::recommendAd)) return;
    engine::addButton(*this, "recommendNekoButton.png",
                      layoutFor(shortScreen).recommendAd.on(services().getVisibleSize()), 6, storeTag::recommendAd,
                      [this](Node* s) { onTapAd(s, TouchEventType::Ended); });
}

void StoreWindow::onTapAd(Node*, TouchEventType) {
    // A new draw, independent of the one that showed the button: 0.41 asks for the interstitial,
    // 0.4 or less for the network's cut-in.
    const float r = engine::randomDraw();
    if (r > 0.4f)
        showAdsInter();
    else
        platform::AdNetwork::callCutin(services().host());
    services().audio().playEffect("cat1a.mp3", false, 1.0f, 0.0f, 1.0f);
    // One tap uses the offer up, whether or not an ad appeared. The next chance is drawn in
    // onEnter.
    deleteRecommendAd();
}

void StoreWindow::deleteRecommendAd() { removeChildByTag(storeTag::recommendAd); }

// Ad results change nothing in the store, so they are dropped.
void StoreWindow::onAdsResult(int, const std::string&) {}

void StoreWindow::dumpState(nlohmann::json& out) const { out["shortScreen"] = shortScreen; }
