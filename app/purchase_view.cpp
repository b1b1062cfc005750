#include "app/purchase_view.h"

#include <string>

#include "engine/director.h"
#include "engine/events.h"
#include "engine/label.h"
#include "engine/ui.h"
#include "game/saved_keys.h"
#include "game/scene_state.h"

using engine::director;

namespace {

// The screen's own layer, so the view shows in its node tree and goes with it.
engine::Node* screenLayer() {
    engine::Scene* scene = director().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& c : scene->getChildren())
        if (dynamic_cast<SceneState*>(c.get())) return c.get();
    return scene;
}

engine::Ptr<engine::Label> text(const std::string& s, float size, engine::Color3B colour) {
    auto label = engine::Label::createWithSystemFont(s, "Arial", size);
    label->setColor(colour);
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

}  // namespace

void PurchaseView::open(platform::DesktopHost& host) {
    engine::Node* parent = screenLayer();
    if (!parent || parent->getChildByTag(kTag)) return;
    auto view = std::make_shared<PurchaseView>(host);
    view->build();
    parent->addChild(view, 100000, kTag);
}

PurchaseView::PurchaseView(platform::DesktopHost& host) : host_(host) {
    const engine::Size size = director().getVisibleSize();
    setColor({0, 0, 0});
    setOpacity(210);
    setContentSize(size);
}

void PurchaseView::build() {
    const engine::Size size = director().getVisibleSize();
    const float cx = size.width / 2, cy = size.height / 2;
    const engine::Color3B white{255, 255, 255};

    // Modal: nothing under the sandbox hears a touch while it is open.
    auto modal = engine::EventListenerTouchOneByOne::create();
    modal->onTouchBegan = [this](engine::Touch&) { return isVisibleInTree(); };
    addListener(modal);

    auto title = text("テスト用の購入画面 (Sandbox)", 34, white);
    title->setPosition(cx, cy + 260);
    addChild(title, 1);
    auto notice =
        text("これは本物のストアではありません。\nお金は一切かかりません。\nNo payment happens here.", 24, white);
    notice->setPosition(cx, cy + 150);
    addChild(notice, 1);
    count_ = text("", 28, white);
    count_->setPosition(cx, cy + 40);
    addChild(count_, 1);
    refreshCount();

    auto addItem = engine::MenuItemLabel::create(
        text("猫缶を" + std::to_string(kCansPerTap) + "個もらう (無料)", 34, {255, 230, 120}), [this](engine::Node*) {
            host_.sandboxPurchase(keys::nekokanItem, kCansPerTap);
            refreshCount();
        });
    addItem->setPosition(cx, cy - 80);
    auto closeItem = engine::MenuItemLabel::create(text("閉じる", 34, white), [this](engine::Node*) {
        removeFromParent();  // last: the view may go with it
    });
    closeItem->setPosition(cx, cy - 200);
    addChild(engine::Menu::create({addItem, closeItem}), 2);
}

void PurchaseView::refreshCount() {
    count_->setString("猫缶: " + std::to_string(host_.wallet().count(keys::nekokanItem)));
}
