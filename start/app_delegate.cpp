/*
 * Brings the app up and accounts for the time it spends in the background. Launch makes sure there
 * is a GL view, sets up plugins and ads, settles the design size from the frame's height, then
 * registers the scenes and runs the title. Going to the background stores the clock in the
 * settings; coming back turns the time since then into a bonus, adds it to the stock under a cap
 * and moves the stored time on.
 */
#include "start/app_delegate.h"

#include <climits>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/settings_store.h"
#include "game/design_point.h"
#include "game/niboshi_credit.h"
#include "game/saved_keys.h"
#include "game/scene_router.h"
#include "platform/ad_network.h"
#include "platform/ads.h"
#include "platform/deployment.h"
#include "room/game_layer.h"
#include "scenes/store_window.h"
#include "scenes/title_scene.h"

using engine::director;

namespace {
// The design resolution each screen class lays out in.
constexpr PerScreen<engine::Size> designSizes{{640, 1136}, {640, 960}};

// Light text rims itself in the art's brown, readable on the pictures and on
// the pale walls beside them alike.
constexpr engine::TextOutline lightTextRim{{0x5B, 0x46, 0x36}, 2};
}  // namespace

void registerScenes() {
    setSceneFactory(SceneId::Title, &TitleScene::createScene);
    setSceneFactory(SceneId::Room, &GameLayer::createScene);
    setSceneFactory(SceneId::Store, &StoreWindow::createScene);
}

void AppDelegate::initGLContextAttrs() { glContextAttrs = engine::GLContextAttrs{8, 8, 8, 8, 24, 8}; }

bool AppDelegate::applicationDidFinishLaunching() {
    auto& d = director();
    if (!d.getOpenGLView()) {
        auto view = d.glViewFactory ? d.glViewFactory("My Game") : std::make_shared<engine::GLView>();
        if (view) view->title = "My Game";
        d.setOpenGLView(view);
    }

    const auto& deploy = platform::deployment();
    platform::pluginFramework().init(deploy.appKey, deploy.appSecret, deploy.privateKey, "");
    platform::pluginFramework().loadAllPlugins();

    engine::Label::setLightTextOutline(lightTextRim);
    d.setDisplayStats(false);
    d.setAnimationInterval(0.02);

    for (const char* path : {"sound", "howtoplay", "story", "zukan", "fonts"}) d.fileUtils().addSearchPath(path);

    platform::AdNetwork::setOptions(d.host(), 4112);
    platform::AdNetwork::setMediaKey(deploy.mediaKey);
    platform::AdNetwork::start(d.host());

    timeSaved_ = false;

    auto* view = d.getOpenGLView();
    // The frame's height alone decides the class. It is set before the title scene is created, and
    // kept in the settings as 1 for short and 0 otherwise.
    const bool shortScreen = isShortScreenFrame(view->frameSize.height);
    setShortScreenClass(shortScreen);
    d.settings().setInteger(keys::screenClass, shortScreen ? 1 : 0);
    const engine::Size design = designSizes.pick(shortScreen);
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);

    registerScenes();
    d.runWithScene(TitleScene::createScene(d));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    auto& d = director();
    d.pause();
    d.audio().pauseBackgroundMusic();
    // A second call without a return in between keeps the first time: leaving at 1000, called
    // again at 1060 and back at 1100 counts 100 seconds, not 40.
    if (!timeSaved_) {
        timeSaved_ = true;
        d.settings().setInteger64(keys::saveTime, d.clock().now());
        d.settings().flush();
    }
}

void AppDelegate::applicationWillEnterForeground() {
    auto& d = director();
    d.resume();
    timeSaved_ = false;
    auto& s = d.settings();
    const auto now = d.clock().now();
    const std::int64_t elapsed = now - s.getInteger64(keys::saveTime);
    s.setInteger(keys::niboshiBonus, niboshiForTimeAway(elapsed));
    s.flush();
    const int level = s.getInteger(keys::level);
    const int stock = s.getInteger(keys::niboshi);
    const int zukanAll = s.getInteger(keys::zukanall);
    const int medalAll = s.getInteger(keys::medalall);
    // Added in 64 bits, since a stock near INT_MAX plus the bonus would overflow an int; the sum
    // is cut to INT_MAX before the cap is applied.
    const long long sum = static_cast<long long>(stock) + s.getInteger(keys::niboshiBonus);
    const int total = applyLumpCap(sum > INT_MAX ? INT_MAX : static_cast<int>(sum), level, zukanAll, medalAll);
    s.setInteger(keys::niboshi, total);
    // Moving the stored time on keeps the same stretch from being credited again: a second return
    // with no leaving in between counts only from here.
    s.setInteger64(keys::saveTime, now);
    s.flush();
}
