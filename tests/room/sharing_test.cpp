/*
 * Covers the two ways the room shares a text: the diary's share button and the invitation dialog
 * that pays five cans. Texts are read back from the host call log and cans from the host's wallet,
 * so the checks see what left the room as well as its own fields. The dialog tests open it, answer
 * it by a simulated tap or a direct callback, then run time forward to see it fade and play
 * resume.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/saved_keys.h"
#include "platform/deployment.h"
#include "room/tags.h"
#include "room_fixture.h"

namespace {

// Starts with a line break because most share texts end right before it. A-LINK and I-LINK are the
// placeholders that enter() sets.
const std::string suffix = "\nAndroid\nA-LINK\niOS\nI-LINK\n#もふたま。";

// Answers like the desktop host, but has no share dialog.
class HostWithoutTweet : public engine::Host {
public:
    explicit HostWithoutTweet(engine::Host& inner) : inner_(inner) {}
    std::optional<engine::HostValue> callStatic(const std::string& method, const std::string& signature,
                                                const std::vector<engine::HostValue>& args) override {
        // An empty optional stands for a call the host can't answer. The inner host never sees it,
        // while other methods, those for the wallet included, still reach it.
        if (method == "tweet") return std::nullopt;
        return inner_.callStatic(method, signature, args);
    }

private:
    // Not owned: the wrapped host has to outlive this object.
    engine::Host& inner_;
};

}  // namespace

class SharingTest : public RoomTest {
protected:
    GameLayer& enter() {
        GameLayer& r = enterRoom();
        // Set before anything is shared, so that the expected texts don't depend on the links
        // configured for the build.
        platform::deployment().androidLink = "A-LINK";
        platform::deployment().iosLink = "I-LINK";
        return r;
    }
    static std::string lastTweet() {
        const auto call = lastHostCall("tweet");
        // No call and a call with an empty text both read as "", which is enough for the test that
        // expects no share.
        return call.is_null() ? "" : call["args"][0].get<std::string>();
    }
    // Taps the answer of the open dialog whose text is `answer`.
    void tapAnswer(GameLayer& r, const std::string& answer) {
        engine::Node* dialog = r.getChildByTag(tag::inviteDialog);
        ASSERT_NE(dialog, nullptr);
        for (const auto& part : dialog->getChildren())
            for (const auto& item : part->getChildren())
                if (auto* m = dynamic_cast<engine::MenuItemLabel*>(item.get());
                    m && m->label()->getString() == answer) {
                    const engine::Rect b = m->worldBoundingBox();
                    const engine::Vec2 c{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
                    runtime->touch(engine::TouchPhase::Began, c);
                    runtime->touch(engine::TouchPhase::Ended, c);
                    // Stops at once, since the tap may have changed the children these loops walk
                    // over.
                    return;
                }
        FAIL() << "no answer " << answer;
    }
};

TEST_F(SharingTest, DiaryShareTextIsTheFirstRowThatHolds) {
    struct Case {
        int level, zukanPage, zukanAll, medalAll;
        std::string text;
    };
    // The order of the rows shows in cases where several could hold. Level 2 gets the starting
    // text even with both completion flags set. At level 5 on page 1 the medal text wins over the
    // ending text, which appears once medalAll is 0. The diary text belongs to page 0: with
    // zukanAll set, page 1 at level 4 falls back to the general text. It is written out in full
    // because no line break precedes "Android".
    const Case cases[] = {
        {0, 0, 0, 0, "猫と遊べる生活。もふたま始めました。" + suffix},
        {2, 2, 1, 1, "猫と遊べる生活。もふたま始めました。" + suffix},
        {3, 0, 1, 1, "猫のしぐさが増えました。もふたま。" + suffix},
        {4, 2, 0, 0, "猫がフラフープしているのをみたかも!もふたま。" + suffix},
        {4, 0, 1, 0, "Congratulations!観察日記コンプリート！Android\nA-LINK\niOS\nI-LINK\n#もふたま。"},
        {5, 1, 1, 1, "Congratulations!猫メダルコンプリートです！" + suffix},
        {4, 1, 1, 0, "猫と暮らすアプリ。もふたま始めました。" + suffix},
        {5, 3, 0, 0, "もふたまのエンディングを見ました!" + suffix},
        {9, 1, 0, 0, "もふたまのエンディングを見ました!" + suffix},
    };
    GameLayer& r = enter();
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " page " + std::to_string(c.zukanPage));
        r.level = c.level;
        r.diary.zukanPage = c.zukanPage;
        r.zukanAll = c.zukanAll;
        r.medalAll = c.medalAll;
        r.setPlayState(PlayState::zukan);
        r.onTapTweets(nullptr, engine::TouchEventType::Ended);
        EXPECT_EQ(lastTweet(), c.text);
        // Sharing leaves the diary open instead of returning to play.
        EXPECT_EQ(r.playState(), PlayState::zukan);
    }
}

TEST_F(SharingTest, ShareButtonSitsByScreenClassAndSharesOnRelease) {
    GameLayer& r = enter();
    for (int shortScreen : {0, 1}) {
        r.removeChildByTag(tag::tweetButton);
        r.shortScreen = shortScreen;
        r.showTweetButton();
        auto* button = dynamic_cast<engine::Button*>(r.getChildByTag(tag::tweetButton));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->imageName(), "tweet.png");
        EXPECT_EQ(button->getLocalZOrder(), 33);
        EXPECT_FLOAT_EQ(button->getPositionX(), shortScreen ? 40 : 150);
        EXPECT_FLOAT_EQ(button->getPositionY(), shortScreen ? 250 : 200);
    }
    // The loop ended with the short-screen button at (40, 250), so a tall one is put up again for
    // the tap at (150, 200).
    r.shortScreen = 0;
    r.removeChildByTag(tag::tweetButton);
    r.showTweetButton();
    // Raised after the button is shown: the text is chosen at the release, not when the button is
    // made.
    r.level = 3;
    runtime->touch(engine::TouchPhase::Began, {150, 200});
    runtime->touch(engine::TouchPhase::Ended, {150, 200});
    EXPECT_EQ(lastTweet(), "猫のしぐさが増えました。もふたま。" + suffix);
}

TEST_F(SharingTest, InvitationStopsPlayAndCarriesEveryPartUnderOneTag) {
    GameLayer& r = enter();
    r.showinviteTweetDialog();
    EXPECT_EQ(r.playState(), PlayState::inviteDialog);
    EXPECT_FALSE(r.isScheduled("catChase"));
    EXPECT_FALSE(r.isUpdateScheduled());
    // The chase and the per-frame update stop, but this timer goes on behind the dialog.
    EXPECT_TRUE(r.isScheduled("paramBonus"));
    auto* dialog = dynamic_cast<engine::LayerColor*>(r.getChildByTag(tag::inviteDialog));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 35);
    EXPECT_EQ(dialog->getOpacity(), 110);
    // Collected in child order, with the answers inside their menu, so the comparison also fixes
    // the order of the parts.
    std::vector<std::string> texts;
    for (const auto& part : dialog->getChildren()) {
        EXPECT_EQ(part->getTag(), tag::inviteDialog);
        if (auto* l = dynamic_cast<engine::Label*>(part.get())) texts.push_back(l->getString());
        for (const auto& item : part->getChildren())
            if (auto* m = dynamic_cast<engine::MenuItemLabel*>(item.get())) {
                texts.push_back(m->label()->getString());
                EXPECT_FLOAT_EQ(m->getPositionY(), 440);
            }
    }
    const std::vector<std::string> want = {
        "\n友達と一緒に遊ぶと\n今だけ猫缶プレゼント！",
        "\n\n友達を誘って\n一緒に遊んでみませんか。\nいまツイートすると猫缶5個ゲット！",
        "つぶやく",
        "やめておく",
    };
    EXPECT_EQ(texts, want);
    // Taps behind the dialog put out nothing.
    runtime->touch(engine::TouchPhase::Began, {320, 900});
    runtime->touch(engine::TouchPhase::Ended, {320, 900});
    EXPECT_EQ(r.getChildByTag(tag::food), nullptr);
}

TEST_F(SharingTest, YesSharesAndGivesExactlyFiveCansOnce) {
    GameLayer& r = enter();
    runtime->host().wallet().set(keys::nekokanItem, 7);
    r.showinviteTweetDialog();
    tapAnswer(r, "つぶやく");
    EXPECT_EQ(lastTweet(), "マイペースな猫と暮らす放置系アプリ。もふたま。しよう！" + suffix);
    EXPECT_EQ(runtime->host().wallet().count(keys::nekokanItem), 12);
    // The room's own count follows the wallet: 7 + 5 = 12 in both.
    EXPECT_EQ(r.nekokanNum, 12);
    EXPECT_EQ(r.playState(), PlayState::playing);
    EXPECT_TRUE(r.isScheduled("catChase"));
    EXPECT_TRUE(r.isUpdateScheduled());
    // A second tap while the dialog fades gives nothing more.
    run(0.2);
    // The dialog must still be there, or the second tap would prove nothing.
    ASSERT_NE(r.getChildByTag(tag::inviteDialog), nullptr);
    tapAnswer(r, "つぶやく");
    EXPECT_EQ(runtime->host().wallet().count(keys::nekokanItem), 12);
    run(0.4);
    EXPECT_EQ(r.getChildByTag(tag::inviteDialog), nullptr);
}

TEST_F(SharingTest, YesGivesTheCansEvenWithoutAShareDialog) {
    GameLayer& r = enter();
    HostWithoutTweet host(runtime->host());
    // Installed only after the room is running, so just the sharing below meets the host without a
    // dialog.
    runtime->setHost(&host);
    runtime->host().wallet().set(keys::nekokanItem, 0);
    r.showinviteTweetDialog();
    r.imhBtnCallbackYesTweet(nullptr);
    EXPECT_EQ(r.nekokanNum, 5);
    EXPECT_EQ(runtime->host().wallet().count(keys::nekokanItem), 5);
    // The wrapper is a local object, so the runtime must let go of it before the test returns.
    runtime->setHost(nullptr);
}

TEST_F(SharingTest, NoClosesTheDialogFasterAndGivesNothing) {
    GameLayer& r = enter();
    runtime->host().wallet().set(keys::nekokanItem, 7);
    r.showinviteTweetDialog();
    tapAnswer(r, "やめておく");
    EXPECT_TRUE(lastTweet().empty());
    EXPECT_EQ(r.playState(), PlayState::playing);
    EXPECT_TRUE(r.isScheduled("catChase"));
    EXPECT_TRUE(r.isUpdateScheduled());
    run(0.1);
    EXPECT_NE(r.getChildByTag(tag::inviteDialog), nullptr);
    // Gone by 0.24 seconds in all, whereas after a yes the dialog is still present at 0.2 and
    // checked as gone only at 0.6.
    run(0.14);
    EXPECT_EQ(r.getChildByTag(tag::inviteDialog), nullptr);
    EXPECT_EQ(runtime->host().wallet().count(keys::nekokanItem), 7);
}
