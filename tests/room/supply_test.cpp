/*
 * Checks how the niboshi stock in the room and the one in the settings store stay in step. One
 * credit adds a single niboshi below the cap and leaves the stock alone at or above it, and the
 * running tick takes over a value that something else wrote to the store.
 */
#include <gtest/gtest.h>

#include "engine/services.h"
#include "engine/settings_store.h"
#include "game/saved_keys.h"
#include "room_fixture.h"

namespace {

TEST_F(RoomTest, TickCreditStopsAtTheCapOfLevelAndCompletion) {
    GameLayer& room = enterRoom();
    struct Case {
        int level, zukanAll, medalAll, stock, after;
    };
    const Case
        cases
            [] =
                {
                    {3, 0, 0, 99, 100},  {3, 0, 0, 100, 100}, {4, 0, 1, 100, 100}, {5, 0, 0, 120, 121},
                    {6, 0, 0, 149, 150}, {7, 0, 0, 150, 150}, {8, 0, 0, 199, 200}, {8, 0, 0, 200, 200},
                    {0, 1, 0, 299, 300}, {0, 1, 0, 350, 350}, {0, 1, 1, 350, 351}, {9, 1, 1, 399, 400},
                    {0, 1, 1, 400, 400}, {0, 0, 0, 180, 180},  // over the cap: never cut down
                };
    auto& store = runtime->services().settings();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " zukan " << c.zukanAll << " medal " << c.medalAll
                                        << " stock " << c.stock);
        room.level = c.level;
        room.zukanAll = c.zukanAll;
        room.medalAll = c.medalAll;
        // The tick has just read the stock from the store.
        store.setInteger(keys::niboshi, c.stock);
        // The member and the store start from the same number, and both must show the result, so a
        // credit that reaches just one of them fails.
        room.niboshiNum = c.stock;
        room.kaifukuNiboshi();
        EXPECT_EQ(room.niboshiNum, c.after);
        EXPECT_EQ(store.getInteger(keys::niboshi), c.after);
    }
}

TEST_F(RoomTest, TickReadsACreditWrittenBehindItsBack) {
    GameLayer& room = enterRoom();
    runtime->services().settings().setInteger(keys::niboshi, 42);
    run(0.2);
    EXPECT_EQ(room.niboshiNum, 42);
    // The label is read after a second run, once the member already holds 42.
    run(0.2);
    EXPECT_EQ(dynamic_cast<engine::Label*>(room.getChildByTag(200))->getString(), "42");
}

}  // namespace
