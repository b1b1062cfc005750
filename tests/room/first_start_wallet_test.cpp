/*
 * Checks that the first start is marked as done only once the wallet really holds the cans. A host
 * that swallows wallet writes serves the first room, and the normal host serves the second.
 */
#include <gtest/gtest.h>

#include "engine/services.h"
#include "engine/settings_store.h"
#include "game/saved_keys.h"
#include "room_fixture.h"

namespace {

// A wallet that never takes a write, as when the 30 cans don't arrive.
class HostDroppingWrites : public engine::Host {
public:
    explicit HostDroppingWrites(engine::Host& inner) : inner_(inner) {}
    std::optional<engine::HostValue> callStatic(const std::string& method, const std::string& signature,
                                                const std::vector<engine::HostValue>& args) override {
        // Only the writes are dropped. Reads still reach the real host, so the room sees a count
        // of 0.
        if (method == "setItemCount" || method == "addItemCount") return engine::HostValue{};
        return inner_.callStatic(method, signature, args);
    }

private:
    engine::Host& inner_;
};

}  // namespace

TEST_F(RoomTest, FirstStartWhoseWalletStaysEmptyIsAFirstStartAgain) {
    HostDroppingWrites host(runtime->host());
    runtime->setHost(&host);
    GameLayer& first = enterRoom();
    EXPECT_EQ(first.nekokanNum, 0);
    // Written without a flush; the room's tick makes it durable.
    run(0.3);
    EXPECT_EQ(runtime->services().settings().getInteger(keys::firstBoot), 0);

    // A leftover stock of 3 shows that the second room hands out the starting 100 again and does
    // not load the saved value.
    runtime->services().settings().setInteger(keys::niboshi, 3);
    runtime->setHost(nullptr);
    GameLayer& second = enterRoom();
    EXPECT_EQ(second.niboshiNum, 100);
    EXPECT_EQ(second.nekokanNum, 30);
    EXPECT_EQ(runtime->services().settings().getInteger(keys::firstBoot), 1);
}
