// Hide-and-seek: five hiding places stood about the room for the cat to
// perform under, and which of them a touch lands on.
#include "engine/random.h"
#include "engine/services.h"
#include "game/hiding_layouts.h"
#include "room/game_layer.h"
#include "room/tags.h"
#include "sprites/kakureru_sprite.h"

void GameLayer::nekoKakure() {
    const float r = engine::randomDraw();
    const HidingLayout& layout = tables::hidingLayouts[hidingLayout(stageNum, r)];
    const engine::Size s = services().getVisibleSize();
    for (int i = 0; i < 5; ++i) {
        const HidingSlot& slot = layout.slots[i];
        auto place = KakureruSprite::create(services(), slot.kakureruType);
        const Placement at = hidingPosition(slot, shortScreen == 1);
        if (at.windowCentre)
            place->setPosition(s.width / 2, s.height / 2);
        else
            place->setPosition(at.point.x, at.point.y);
        addChild(place, 15, tag::boxFirst + i);
    }
}

// The lowest tag wins where places overlap, though the highest is drawn on top.
KakureruSprite* GameLayer::getTouchDanbo(const engine::Touch& touch) {
    for (int t = tag::boxFirst; t <= tag::boxLast; ++t) {
        auto* place = dynamic_cast<KakureruSprite*>(getChildByTag(t));
        if (!place || place == touchedDanbo.get()) continue;
        if (place->getBoundingBox().containsPoint(touch.getLocation())) return place;
    }
    return nullptr;
}
