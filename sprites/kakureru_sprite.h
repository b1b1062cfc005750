#pragma once
// A hiding place of the hide-and-seek play: one of twelve kinds, each with
// its picture, default position and scale.
#include "engine/sprite.h"

class KakureruSprite : public engine::Sprite {
public:
    enum kakureruType : int {
        Danbo = 1,
        Kuma,
        NekoBed,
        KussyonHiraOrange,
        Pett,
        Gomibako,
        Planter,
        Hosepipe,
        Bucket,
        Beachball,
        KussyonMaruYellow,
        KussyonMaruBague,
    };

    explicit KakureruSprite(int type) : type_(type) {}
    // Hands back the sprite whatever its set-up reported (a type outside 1
    // to 12 names no picture; such a sprite shows nothing).
    static engine::Ptr<KakureruSprite> create(engine::Services& services, int type);
    // Loads the picture of the type, then anchor, default position, scale.
    bool init();
    bool initialised() const { return initialised_; }

    int getkakureruType() const { return type_; }
    void setkakureruType(int type) { type_ = type; }
    const char* kind() const override { return "sprite"; }

private:
    int type_;
    bool initialised_ = false;
};
