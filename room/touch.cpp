// Touches on the room's floor. Buttons take the touches that land on them
// first, so these only see the rest.
#include "engine/audio.h"
#include "engine/services.h"
#include "room/game_layer.h"
#include "room/tags.h"
#include "sprites/kakureru_sprite.h"

// Turns touches into food, teaser movement or the dragging of a hiding box, depending on the play
// state. A touch that begins may also bring back a cat that is waiting or standing in isTashi,
// through recreateCat. Moves then carry the teaser or the held box along, and the end of the touch
// removes that box. The touchReleased flag is shared with jyarashiCatch, which lets the cat catch
// the teaser only after the finger has lifted.
bool GameLayer::onTouchBegan(engine::Touch& touch) {
    idleTimer = 0;
    touchReleased = false;
    // The position is kept only when all three flags hold. Otherwise it changes even for touches
    // that the switch below turns down.
    if (!(isWaiting && diary.isZukanBig && diary.isZukanMini)) touchPos = touch.getLocation();

    switch (playState()) {
    case PlayState::playing: break;
    case PlayState::henshin:
        // Shares ownership of the box until the touch ends. A touch that misses clears the
        // pointer, so no earlier box can be dragged by it.
        if (KakureruSprite* box = getTouchDanbo(touch))
            touchedDanbo = std::static_pointer_cast<KakureruSprite>(box->shared_from_this());
        else
            touchedDanbo.reset();
        return touchedDanbo != nullptr;
    case PlayState::countdown: return false;
    default: return true;  // the diary, the ending, a dialog: taken, nothing else
    }

    if (isJyarashi) {
        if (isWaiting && !isHenshin) {
            recreateCat();
            isWaiting = false;
            // Cleared for the new cat, since jyarashiCatch gives up while the flag is set.
            jyarashiCaught = false;
        }
    } else {
        if (!blockItems && !diary.isZukanMini && !diary.isZukanBig) itemCreator();
        if (isWaiting && !isHenshin) {
            recreateCat();
            // Being an else branch, this keeps a touch from recreating the cat twice when both
            // flags are set.
            isWaiting = false;
        } else if (isTashi && !isHenshin) {
            recreateCat();
            isTashi = false;
            isWaiting = false;
        }
    }

    engine::Node* teaser = getChildByTag(tag::teaser);
    if (teaser && teaser->getBoundingBox().containsPoint(touch.getLocation())) {
        teaser->setPosition(calculatedPosition(touch.getLocation()));
        return true;
    }
    return false;
}

void GameLayer::onTouchMoved(engine::Touch& touch) {
    if (playState() == PlayState::playing) {
        if (engine::Node* teaser = getChildByTag(tag::teaser)) {
            teaser->setPosition(calculatedPosition(touch.getLocation()));
            // Dragging on after a catch brings a chasing cat back. Clearing isTashi makes this
            // happen once per catch, not on every move.
            if (isTashi && !isHenshin) {
                recreateCat();
                isTashi = false;
                jyarashiCaught = false;
            }
        }
    }
    // Stored as touched, without the limit that the teaser's position gets.
    touchPos = touch.getLocation();
    if (playState() == PlayState::henshin && touchedDanbo)
        touchedDanbo->setPosition(touchedDanbo->getPosition() + touch.getDelta());
}

void GameLayer::onTouchEnded(engine::Touch&) {
    if (touchedDanbo) {
        services().audio().playEffect("se_system10.mp3");
        // Removed before the reset, while the pointer still keeps the box alive.
        removeChild(touchedDanbo.get());
        touchedDanbo.reset();
    }
    touchReleased = true;
}

// A cancelled touch must also drop the held box and set touchReleased, or the teaser could not be
// caught until a later touch ended.
void GameLayer::onTouchCancelled(engine::Touch& touch) { onTouchEnded(touch); }

// The teaser stays within a circle of radius 760 around (320, 240).
engine::Vec2 GameLayer::calculatedPosition(engine::Vec2 point) const {
    const engine::Vec2 centre{320, 240};
    const engine::Vec2 v = point - centre;
    // Cut to a whole number, so a distance of 760.9 still counts as 760 and passes unchanged.
    const int d = static_cast<int>(v.length());
    if (d <= 760) return point;
    // Pulls the point in along its own direction: (1320, 240) lies 1000 away, is scaled by 0.76
    // and becomes (1080, 240). Here d is above 760, so the division is never by zero.
    return centre + v * (760.0f / static_cast<float>(d));
}

// The old cat and retry button go before catCreator runs, so they do not remain beside the new
// cat. Callers clear their own flags afterwards.
void GameLayer::recreateCat() {
    if (catNode) removeChild(catNode.get());
    removeChildByTag(tag::retryButton);
    catCreator();
    startPlayLoops();
}
