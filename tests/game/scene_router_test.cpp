#include "game/scene_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "game/scene_state.h"
#include "start/app_delegate.h"
#include "tests/room/room_fixture.h"

namespace {
const char* nameOf(const engine::Ptr<engine::Scene>& scene) {
    if (!scene || scene->getChildren().empty()) return "";
    auto* screen = dynamic_cast<SceneState*>(scene->getChildren().front().get());
    return screen ? screen->sceneName() : "";
}
}  // namespace

// Start-up fills the router; each name must make its own screen, since the
// room and the screens beside it reach one another only this way.
TEST_F(RoomTest, EachSceneIdMakesTheScreenItNames) {
    const struct {
        SceneId id;
        const char* screen;
    } cases[] = {
        {SceneId::Title, "TitleScene"},
        {SceneId::Room, "GameLayer"},
        {SceneId::Store, "StoreWindow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_STREQ(nameOf(makeScene(c.id, services())), c.screen);
    }
}

// A name without a factory makes nothing, and says so once, rather than
// crashing the screen that asked.
TEST_F(RoomTest, ASceneIdWithoutAFactoryMakesNothingAndLogsAnError) {
    std::vector<std::string> errors;
    engine::setLogSink([&](engine::LogLevel level, const std::string& m) {
        if (level == engine::LogLevel::Error) errors.push_back(m);
    });
    setSceneFactory(SceneId::Store, nullptr);
    EXPECT_EQ(makeScene(SceneId::Store, services()), nullptr);
    registerScenes();
    engine::setLogSink(nullptr);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_STREQ(nameOf(makeScene(SceneId::Store, services())), "StoreWindow");
}
