/*
 * Builds a hiding-place sprite from the layout entry found for its type, and records whether that
 * worked instead of dropping the sprite.
 */
#include "sprites/kakureru_sprite.h"

#include "engine/services.h"
#include "game/hiding_layouts.h"

engine::Ptr<KakureruSprite> KakureruSprite::create(engine::Services& services, int type) {
    auto s = std::make_shared<KakureruSprite>(type);
    // Must precede init, which needs the services to load the picture and measure the screen.
    s->useServices(services);
    s->initialised_ = s->init();
    return s;
}

bool KakureruSprite::init() {
    const KakureruInfo* info = findKakureru(type_);
    if (!info || !initWithFile(services(), info->image)) return false;
    setAnchorPoint({0.5f, 0.5f});
    if (info->defaultPosition.windowCentre) {
        const engine::Size s = services().getVisibleSize();
        setPosition(s.width / 2, s.height / 2);
    } else {
        setPosition(info->defaultPosition.point.x, info->defaultPosition.point.y);
    }
    setScale(info->scale);
    return true;
}
