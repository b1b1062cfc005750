#include "scenes/title_scene.h"

#include "app/saved_keys.h"
#include "engine/director.h"
#include "engine/sprite.h"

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
