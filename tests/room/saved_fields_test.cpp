#include "room/saved_fields.h"

#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/files.h"

#include "app/autoplay.h"
#include "app/launched_game.h"
#include "engine/settings_store.h"
#include "game/saved_keys.h"

namespace {

// A field saved by some action but missing from the table would be written
// and never read back: the next start would lose it. Hours of play write
// every entry the game saves; each must be one the next start reads.
TEST(SavedFields, EveryEntryPlayLeavesIsOneTheNextStartReads) {
    const testfiles::ScratchDir dir("play");
    AutoplayOptions o;
    o.runtime = rigOptions(dir.str(), Pictures::Sources);
    o.hours = 2;
    o.seed = 3;
    std::ostringstream out, err;
    ASSERT_EQ(runAutoplay(o, out, err), 0) << err.str() << out.str();

    std::set<std::string> readBack;
    for (const SavedField& field : tables::savedFields) readBack.insert(field.key);
    // Read at set-up beside the table (the time credited up to, a can step
    // under way), and entries of the start-up, which the room never reads.
    for (const char* key : {keys::saveTime, keys::nekokanFrom, keys::nekokanTo, keys::screenClass, keys::niboshiBonus})
        readBack.insert(key);

    const engine::SettingsStore saved(dir.str(), "settings.json");
    int rowsSeen = 0;
    for (const auto& [key, value] : saved.entries()) {
        EXPECT_TRUE(readBack.count(key)) << key << " = " << value << " is saved but no start reads it";
        rowsSeen += readBack.count(key) ? 1 : 0;
    }
    // The play got far enough to have saved most of the table.
    EXPECT_GT(rowsSeen, 15) << out.str();
}

}  // namespace
