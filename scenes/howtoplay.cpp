/*
 * Shows one of four pictures at a time, steps through them in a ring, and returns to the title by
 * button or Back key. Entering the layer puts up page zero, then the three buttons, then the
 * banner. A tap changes pageIndex first and then calls addPage, which reads it to choose the
 * picture. Both ways out take the banner down before the scene is replaced.
 */
#include "scenes/howtoplay.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "game/design_point.h"
#include "game/saved_keys.h"
#include "game/screen_class.h"
#include "scenes/title_scene.h"

namespace {

constexpr int kPageCount = 4;

// Indexed by pageIndex, tall-screen name first, short-screen name second. The count must match
// kPageCount: a missing row would still compile and leave null names.
constexpr std::array<PerScreen<const char*>, kPageCount> kPages{{
    {"htp0.png", "htp0_4s.png"},
    {"htp1.png", "htp1_4s.png"},
    {"htp2.png", "htp2_4s.png"},
    {"htp3.png", "htp3_4s.png"},
}};

enum Tag { kTagPage = 1, kTagNext = 2, kTagBack = 3, kTagReturn = 4 };

// showAds and hideAds2 must use the same type and slot, or the banner shown is not the one hidden.
constexpr int kBannerType = platform::kAdBanner;
constexpr int kBannerSlot = 1;
constexpr double kFadeSeconds = 0.8;

}  // namespace

engine::Ptr<engine::Scene> Howtoplay::createScene(engine::Services& services) {
    return createSceneWith<Howtoplay>(services);
}

bool Howtoplay::init() {
    auto keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](engine::KeyCode k) { onKeyReleased(k); };
    addListener(keyListener);
    // Settled before any page is added, because addPage picks its picture by it.
    shortScreen = shortScreenClass() ? 1 : 0;
    return true;
}

void Howtoplay::onEnter() {
    Layer::onEnter();
    createBG();
    showNextButton();
    showBackButton();
    showReturnButton();
    showAds();
}

void Howtoplay::dumpState(nlohmann::json& out) const {
    out["pageIndex"] = pageIndex;
    out["shortScreen"] = shortScreen;
}

void Howtoplay::createBG() {
    // A fresh entry starts at the first page, even if this layer was paged before.
    pageIndex = 0;
    addPage();
}

// Earlier pages stay underneath: the newest one, added last, covers them.
void Howtoplay::addPage() {
    const auto& pictures = kPages[static_cast<std::size_t>(pageIndex)];
    auto page = engine::Sprite::create(services(), pictures.pick(shortScreen != 0));
    // If the picture cannot be made, the previous page stays in view although pageIndex has
    // already moved on.
    if (!page) return;
    page->setScale(1);
    page->setAnchorPoint({0, 0.5f});
    page->setPosition(0, services().getVisibleSize().height / 2);
    // Z 1 keeps every page under the buttons at 4 and 5, however many pages are added after them.
    addChild(page, 1, kTagPage);
}

void Howtoplay::showNextButton() {
    // The lambda passes Ended because the tap handlers ignore any other type.
    auto button = engine::addButton(*this, "arrowR_line.png", {568, services().getVisibleSize().height / 2 - 100}, 4,
                                    kTagNext, [this](engine::Node* s) { onTapNext(s, engine::TouchEventType::Ended); });
    if (button) button->setAnchorPoint({0, 0.5f});
}

void Howtoplay::showBackButton() {
    auto button = engine::addButton(*this, "arrowL_line.png", {14, services().getVisibleSize().height / 2 - 100}, 4,
                                    kTagBack, [this](engine::Node* s) { onTapBack(s, engine::TouchEventType::Ended); });
    if (button) button->setAnchorPoint({0, 0.5f});
}

void Howtoplay::showReturnButton() {
    auto button = engine::addButton(*this, "returnBackButton.png", {470, 40}, 5, kTagReturn,
                                    [this](engine::Node* s) { onTapReturn(s, engine::TouchEventType::Ended); });
    if (button) button->setAnchorPoint({0, 0.5f});
}

void Howtoplay::onTapNext(engine::Node*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) return;
    // Wraps at the end: from page 3, (3 + 1) % 4 gives 0.
    pageIndex = (pageIndex + 1) % kPageCount;
    addPage();
}

void Howtoplay::onTapBack(engine::Node*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) return;
    // kPageCount is added first so the sum never goes negative: from page 0, (0 + 4 - 1) % 4 gives
    // 3. A plain -1 % 4 is -1 in C++ and would index outside kPages.
    pageIndex = (pageIndex + kPageCount - 1) % kPageCount;
    addPage();
}

void Howtoplay::onTapReturn(engine::Node*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) return;
    // The banner belongs to the ads plugin, not to this layer's children, so it is hidden by hand
    // before leaving.
    hideAds2();
    sceneChangetoTitle();
}

void Howtoplay::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    hideAds2();
    sceneChangetoTitle();
}

void Howtoplay::sceneChangetoTitle() {
    services().replaceScene(TitleScene::createScene(services()),
                            engine::Transition::fade(kFadeSeconds, engine::Color3B::white()));
}

void Howtoplay::showAds() {
    auto* ads = platform::pluginFramework().getAdsPlugin();
    if (!ads) return;
    ads->setDebugMode(true);
    if (ads->isAdTypeSupported(kBannerType, kBannerSlot)) ads->showAds(kBannerType, kBannerSlot, -1.0f, -1.0f);
}

void Howtoplay::hideAds2() {
    if (auto* ads = platform::pluginFramework().getAdsPlugin()) ads->hideAds(kBannerType, kBannerSlot);
}

void Howtoplay::onAdsResult(int code, const std::string& message) {
    engine::logInfo("Howtoplay 広告の結果: " + std::to_string(code) + " " + message);
}
