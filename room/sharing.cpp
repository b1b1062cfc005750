// Share texts: the diary's share button and the one-time invitation at
// level 3 that rewards sharing with five cans.
#include "engine/actions.h"
#include "engine/services.h"
#include "game/saved_keys.h"
#include "platform/ad_network.h"
#include "platform/deployment.h"
#include "platform/native_launcher.h"
#include "room/data/room_layout.h"
#include "room/data/share_texts.h"
#include "room/game_layer.h"
#include "room/tags.h"

namespace {
// Cans given for a yes. The dialog's body text also says 5, so the two have to change together.
constexpr int inviteReward = 5;
}  // namespace

void GameLayer::showTweetButton() {
    engine::addButton(*this, "tweet.png", roomLayoutFor(shortScreen).tweetButton.on(services().getVisibleSize()), 33,
                      tag::tweetButton, [this](Node* s) { onTapTweets(s, TouchEventType::Ended); });
}

// Reads the level, diary page and totals at the moment of the tap, so the text follows the current
// state. Both arguments are ignored.
void GameLayer::onTapTweets(Node*, TouchEventType) {
    const auto& d = platform::deployment();
    const std::string text = shareText(level, diary.zukanPage, zukanAll, medalAll, d.androidLink, d.iosLink);
    platform::NativeLauncher::openTweetDialog(services().host(), text.c_str());
}

// Halts play while the question is open. Both answers undo this by setting the state back to
// playing and restarting the loops, so a further way out would have to do the same.
void GameLayer::showinviteTweetDialog() {
    setPlayState(PlayState::inviteDialog);
    stopPlayLoops();

    const engine::Size size = services().getVisibleSize();
    const InviteLayout& layout = roomLayoutFor(shortScreen).invite;
    auto dialog = engine::LayerColor::create(services(), {0, 0, 0, 110});
    dialog->setPosition(0, 0);
    // The layer is the room's own child with this tag, and closeInvite finds it that way. The
    // parts below carry the same tag but are children of the layer, so removing the layer takes
    // them along.
    addChild(dialog, 35, tag::inviteDialog);

    if (auto plate = engine::Sprite::create(services(), "dbmini.png")) {
        plate->setScale(2.6f);
        plate->setOpacity(238);
        plate->setAnchorPoint({0.5f, 0.5f});
        plate->setPosition(size.width / 2, size.height / 2);
        dialog->addChild(plate, 0, tag::inviteDialog);
        plate->runAction(engine::ScaleTo::create(0.1, 2.6f));
    }

    auto title = engine::Label::createWithSystemFont("\n友達と一緒に遊ぶと\n今だけ猫缶プレゼント！", "Arial", 38);
    title->enableOutline({0, 0, 0}, 1);
    title->setColor({40, 40, 40});
    title->setPosition(layout.title.on(size));
    dialog->addChild(title, 0, tag::inviteDialog);

    auto body = engine::Label::createWithSystemFont(
        "\n\n友達を誘って\n一緒に遊んでみませんか。\nいまツイートすると猫缶5個ゲット！", "Arial", 25);
    body->setColor({40, 40, 40});
    body->setPosition(layout.body.on(size));
    dialog->addChild(body, 0, tag::inviteDialog);

    // Ties each answer's text to its x position and handler, so the loop below builds them all
    // alike.
    struct Answer {
        const char* text;
        float x;
        void (GameLayer::*handler)(Node*);
    };
    static constexpr Answer answers[] = {
        {"つぶやく", 455, &GameLayer::imhBtnCallbackYesTweet},
        {"やめておく", 185, &GameLayer::imhBtnCallbackNoTweet},
    };
    for (const Answer& a : answers) {
        auto label = engine::Label::createWithTTF(a.text, "Arial", 38);
        label->setAlignment(engine::TextAlign::Center);
        label->setColor({80, 80, 240});
        // The handler pointer is copied into the callback, which therefore needs nothing from the
        // loop once it has ended.
        auto item = engine::MenuItemLabel::create(label, [this, h = a.handler](Node* s) { (this->*h)(s); });
        item->setPosition(a.x, layout.answersY);
        // Every answer gets a menu of its own, which is why closeInvite has to go through all the
        // children instead of stopping at the first menu.
        dialog->addChild(engine::Menu::create(services(), {item}), 0, tag::inviteDialog);
    }
}

namespace {

// Fades the dialog out and takes it away. Its answers stop listening at
// once: a second tap during the fade would give the reward twice.
void closeInvite(engine::Node* room, double fade) {
    engine::Node* dialog = room->getChildByTag(tag::inviteDialog);
    // Nothing to close if the dialog has already gone; the callers carry on regardless.
    if (!dialog) return;
    for (const auto& part : dialog->getChildren())
        if (dynamic_cast<engine::Menu*>(part.get()))
            for (const auto& listener : part->listeners()) listener->enabled = false;
    dialog->runAction(engine::Sequence::create({engine::FadeTo::create(fade, 0), engine::RemoveSelf::create()}));
}

}  // namespace

// Closing comes first, so the answers are already deaf when the share dialog opens and the cans
// are added.
void GameLayer::imhBtnCallbackYesTweet(Node*) {
    closeInvite(this, 0.5);
    const auto& d = platform::deployment();
    const std::string text = inviteShareText(d.androidLink, d.iosLink);
    platform::NativeLauncher::openTweetDialog(services().host(), text.c_str());
    // The reward does not wait for the share: the host never reports back.
    platform::AdNetwork::addItemCount(services().host(), keys::nekokanItem, inviteReward);
    // Read back from the wallet instead of adding 5 to the field, so the room shows what the
    // wallet really holds.
    nekokanNum = platform::AdNetwork::getItemCount(services().host(), keys::nekokanItem);
    setPlayState(PlayState::playing);
    startPlayLoops();
}

// Resumes play as the other answer does, but without share or cans, and with a fade of 0.2 seconds
// instead of 0.5.
void GameLayer::imhBtnCallbackNoTweet(Node*) {
    closeInvite(this, 0.2);
    setPlayState(PlayState::playing);
    startPlayLoops();
}
