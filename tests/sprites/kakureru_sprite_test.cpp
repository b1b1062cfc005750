/*
 * Pins the picture, spot and scale a hiding place sprite has after creation for each accepted type
 * number, and what is left of one whose number is unknown. Both tests build sprites through
 * KakureruSprite::create with the fixture's services; a failed set-up still yields an object, so
 * its state can be asked.
 */
#include <gtest/gtest.h>

#include "../room/room_fixture.h"
#include "sprites/kakureru_sprite.h"

TEST_F(RoomTest, HidingPlaceTypesCarryTheirPictureSpotAndScale) {
    struct Case {
        int type;
        const char* image;
        float x, y, scale;
    };
    const Case cases[] = {
        {1, "danbo.png", 320, 568, 2.4f},
        {2, "kuma.png", 180, 260, 1.8f},
        {3, "nekoBed.png", 510, 260, 1.8f},
        {4, "kussyonHiraOrange.png", 180, 700, 1.8f},
        {5, "pett.png", 510, 700, 1.5f},
        {6, "gomibako.png", 510, 700, 1.5f},
        {7, "planter.png", 510, 700, 1.55f},
        {8, "hosepipe.png", 510, 700, 2.1f},
        {9, "bucket.png", 510, 760, 1.4f},
        {10, "beachball.png", 510, 700, 1.2f},
        {11, "kussyonMaruYellow.png", 510, 700, 1.8f},
        {12, "kussyonMaruBague.png", 510, 700, 1.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto s = KakureruSprite::create(services(), c.type);
        // The checks below dereference the pointer, so a null has to end the test here; the
        // remaining rows are then not tried.
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->initialised());
        EXPECT_EQ(s->getkakureruType(), c.type);
        EXPECT_EQ(s->imageName(), c.image);
        EXPECT_FLOAT_EQ(s->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(s->getPositionY(), c.y);
        EXPECT_FLOAT_EQ(s->getScale(), c.scale);
        EXPECT_FLOAT_EQ(s->getAnchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(s->getAnchorPoint().y, 0.5f);
        EXPECT_GT(s->getBoundingBox().size.width, 0);
    }
}

TEST_F(RoomTest, HidingPlaceOutsideTheTwelveTypesFailsItsSetUp) {
    // 0 and 13 lie directly outside the accepted range of 1 to 12, and -1 stands for the negative
    // numbers.
    for (int type : {0, 13, -1}) {
        auto s = KakureruSprite::create(services(), type);
        ASSERT_TRUE(s) << type;  // handed back all the same
        EXPECT_FALSE(s->initialised()) << type;
        EXPECT_FALSE(s->init()) << type;
        EXPECT_EQ(s->imageName(), "") << type;
    }
}
