// The "getItems" answer as the desktop host gives it, and as a broken or
// hostile one might.
#include "platform/purchase_data.h"

#include <climits>
#include <filesystem>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "platform/desktop_host.h"
#include "tests/faults/game_process.h"

namespace {

// Sets counts in the host's wallet and feeds the "getItems" string straight to the parser, so the
// two sides are checked against each other and not against a hand-written sample.
TEST(PurchaseData, ReadsWhatTheDesktopHostAnswersForOneItemAndForMany) {
    const auto dir = faults::scratchDir("host");
    platform::DesktopHost host((dir / "wallet.json").string());
    // No value, or one that is not a string, becomes an empty string, which the parser refuses as
    // "not JSON": the test then fails with a message instead of std::get throwing.
    auto answer = [&] {
        const auto v = host.callStatic("getItems", "()Ljava/lang/String;", {});
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string();
    };
    std::vector<platform::PurchaseItem> items;
    std::string error;

    host.wallet().set("nekokan_appc", 42);
    ASSERT_TRUE(platform::parsePurchaseData(answer(), items, error)) << error << ": " << answer();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, "nekokan_appc");
    EXPECT_EQ(items[0].count, 42);

    // `items` still holds the entry of the first read, so a size of 2 below also shows that a read
    // replaces the list; appending would give 3.
    host.wallet().set("other", 3);
    ASSERT_TRUE(platform::parsePurchaseData(answer(), items, error)) << error << ": " << answer();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(
        items[0].id + "=" + std::to_string(items[0].count) + " " + items[1].id + "=" + std::to_string(items[1].count),
        "nekokan_appc=42 other=3");
    std::filesystem::remove_all(dir);
}

// Each row is either refused with exactly the given error text or accepted with its count brought
// into 0..INT_MAX: 2147483648 gives 2147483647, and -1 gives 0. Fractions, booleans and quoted
// numbers are refused, not converted. An empty name and unknown keys are accepted.
TEST(PurchaseData, BadAnswersGiveAClearErrorAndOddCountsASaneValue) {
    struct Case {
        const char* text;
        const char* error;  // empty: accepted with `count`
        int count;
    };
    const Case cases[] = {
        {"", "not JSON", 0},
        {"{\"id\": \"a\", \"name\": \"a\"", "not JSON", 0},
        {"42", "neither an item nor a list of items", 0},
        {"[{\"id\": \"a\", \"name\": \"a\", \"count\": 1}, 7]", "item 1 is not an object", 0},
        {"{\"name\": \"a\", \"count\": 1}", "item 0: \"id\" is missing or not a string", 0},
        {"{\"id\": 5, \"name\": \"a\", \"count\": 1}", "item 0: \"id\" is missing or not a string", 0},
        {"{\"id\": \"a\", \"count\": 1}", "item 0: \"name\" is missing or not a string", 0},
        {"{\"id\": \"a\", \"name\": \"a\", \"count\": \"9\"}", "item 0: \"count\" is missing or not an integer", 0},
        {"{\"id\": \"a\", \"name\": \"a\", \"count\": 1.5}", "item 0: \"count\" is missing or not an integer", 0},
        {"{\"id\": \"a\", \"name\": \"a\", \"count\": true}", "item 0: \"count\" is missing or not an integer", 0},
        {"{\"id\": \"a\", \"name\": \"a\", \"count\": 18446744073709551615}", "", INT_MAX},
        {"{\"id\": \"a\", \"name\": \"a\", \"count\": 2147483648}", "", INT_MAX},
        {"{\"id\": \"a\", \"name\": \"a\", \"count\": -9223372036854775808}", "", 0},
        {"{\"id\": \"a\", \"name\": \"a\", \"count\": -1, \"extra\": [1]}", "", 0},
        {"{\"id\": \"a\", \"name\": \"\", \"count\": 2147483647}", "", INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with an entry no row contains: a refused answer must leave it alone, an accepted
        // one must replace it with its single item.
        std::vector<platform::PurchaseItem> items = {{"kept", "kept", 9}};
        std::string error;
        const bool ok = platform::parsePurchaseData(c.text, items, error);
        EXPECT_EQ(error, c.error);
        // An empty expected error has '\0' as its first character, so those rows take the accepted
        // branch; `count` is read only there.
        if (*c.error) {
            EXPECT_FALSE(ok);
            ASSERT_EQ(items.size(), 1u) << "a failed read changed the items";
            EXPECT_EQ(items[0].id, "kept");
        } else {
            ASSERT_TRUE(ok);
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].count, c.count);
        }
    }
    // An empty list is a valid answer with no items, unlike the empty text refused above.
    std::vector<platform::PurchaseItem> items;
    std::string error;
    EXPECT_TRUE(platform::parsePurchaseData("[]", items, error));
    EXPECT_TRUE(items.empty());
}

}  // namespace
