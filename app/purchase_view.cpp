#include "app/purchase_view.h"

#include <functional>
#include <string>

#include "engine/events.h"
#include "engine/label.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "game/saved_keys.h"
#include "game/scene_state.h"

namespace {

engine::Ptr<engine::Label> text(const std::string& s, float size, engine::Color3B colour) {
    auto label = engine::Label::createWithSystemFont(s, "Arial", size);
    label->setColor(colour);
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

const engine::Color3B ink{0x5B, 0x46, 0x36};
const engine::Color3B white{255, 255, 255};

// One choice: a button picture with its words on the face (the face sits
// above the button's shadow lip), or the bare words where the picture is
// missing, so the sandbox still works without rendered art.
engine::Ptr<engine::Node> choice(engine::Services& services, const char* picture, engine::Ptr<engine::Label> label,
                                 std::function<void()> onTap) {
    if (auto button = engine::Button::create(services, picture)) {
        const engine::Size s = button->getContentSize();
        label->setPosition(s.width / 2, s.height * 0.54f);
        button->addChild(label, 1);
        button->addTouchEventListener([onTap = std::move(onTap)](engine::Node*, engine::TouchEventType t) {
            if (t == engine::TouchEventType::Ended) onTap();
        });
        return button;
    }
    auto item = engine::MenuItemLabel::create(label, [onTap = std::move(onTap)](engine::Node*) { onTap(); });
    return engine::Menu::create(services, {item});
}

}  // namespace

void PurchaseView::open(engine::Node* scene, platform::DesktopHost& host) {
    // The screen's own layer, so the view shows in its node tree and goes with it.
    engine::Node* parent = screenLayer(scene);
    if (!parent) parent = scene;
    if (!parent || parent->getChildByTag(kTag)) return;
    auto view = std::make_shared<PurchaseView>(parent->services(), host);
    view->build();
    parent->addChild(view, 100000, kTag);
}

PurchaseView::PurchaseView(engine::Services& services, platform::DesktopHost& host) : host_(host) {
    useServices(services);
    const engine::Size size = services.getVisibleSize();
    setColor({0, 0, 0});
    setOpacity(210);
    setContentSize(size);
}

void PurchaseView::build() {
    const engine::Size size = services().getVisibleSize();
    const float cx = size.width / 2, cy = size.height / 2;

    // Modal: nothing under the sandbox hears a touch while it is open.
    auto modal = engine::EventListenerTouchOneByOne::create();
    modal->onTouchBegan = [this](engine::Touch&) { return isVisibleInTree(); };
    addListener(modal);

    if (auto sheet = engine::Sprite::create(services(), "purchaseSheet.png")) {
        sheet->setPosition(cx, cy + 30);
        addChild(sheet, 0);
    }
    auto title = text("テスト用の購入画面 (Sandbox)", 34, ink);
    title->setPosition(cx, cy + 260);
    addChild(title, 1);
    auto notice =
        text("これは本物のストアではありません。\nお金は一切かかりません。\nNo payment happens here.", 24, ink);
    notice->setPosition(cx, cy + 150);
    addChild(notice, 1);
    count_ = text("", 28, ink);
    count_->setPosition(cx, cy + 40);
    addChild(count_, 1);
    refreshCount();

    auto getLabel = text("猫缶を" + std::to_string(kCansPerTap) + "個もらう (無料)", 34, white);
    getLabel->enableOutline(ink, 2);
    auto get = choice(services(), "purchaseGetButton.png", getLabel, [this] {
        host_.sandboxPurchase(keys::nekokanItem, kCansPerTap);
        refreshCount();
    });
    get->setPosition(cx, cy - 80);
    addChild(get, 2);
    auto close = choice(services(), "purchaseCloseButton.png", text("閉じる", 34, ink), [this] {
        removeFromParent();  // last: the view may go with it
    });
    close->setPosition(cx, cy - 200);
    addChild(close, 2);
}

void PurchaseView::refreshCount() {
    count_->setString("猫缶: " + std::to_string(host_.wallet().count(keys::nekokanItem)));
}
