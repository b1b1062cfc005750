#include "scenes/title_scene.h"

#include "app/saved_keys.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "room/game_layer.h"

using engine::director;

engine::Ptr<engine::Scene> TitleScene::createScene() { return createSceneWith<TitleScene>(); }

bool TitleScene::init() {
    auto keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](engine::KeyCode k) { onKeyReleased(k); };
    addListener(keyListener);
    shortScreen = director().settings().getInteger(keys::screenClass);
    return true;
}

void TitleScene::onEnter() {
    Layer::onEnter();
    createBackground();
    if (auto start = engine::Button::create("startButton.png")) {
        start->setPosition(320, shortScreen ? 210 : 222);
        start->addTouchEventListener([](engine::Node*, engine::TouchEventType t) {
            if (t != engine::TouchEventType::Ended) return;
            director().audio().stopBackgroundMusic();
            director().replaceScene(GameLayer::createScene(), engine::Transition::fade(0.8, engine::Color3B::white()));
        });
        addChild(start, 6);
    }
}

void TitleScene::createBackground() {
    auto bg = engine::Sprite::create("start00.png");
    if (!bg) return;
    bg->setScale(1);
    bg->setAnchorPoint({0, 0.5f});
    bg->setPosition(0, director().getVisibleSize().height / 2);
    addChild(bg, 1, 1);
}

void TitleScene::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back) director().end();
}
