// Not built yet: filled in by its own change.
#include "room/game_layer.h"

void GameLayer::showTweetButton() {}
void GameLayer::onTapTweets(Node*, TouchEventType) {}
void GameLayer::showinviteTweetDialog() {}
void GameLayer::imhBtnCallbackYesTweet(Node*) {}
void GameLayer::imhBtnCallbackNoTweet(Node*) {}
