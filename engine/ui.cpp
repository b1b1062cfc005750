/*
 * Turns touches into button and menu actions through listeners that the constructors register. A
 * listener's onTouchBegan returns true to claim the touch, and the later callbacks then follow
 * that touch to its release or cancellation. A button reports each stage to its handler; a menu
 * tracks the item under the finger and activates it on release. Handlers may change the scene, so
 * the release paths hold shared pointers to the nodes in use.
 */
#include "engine/ui.h"

#include <nlohmann/json.hpp>

#include "engine/events.h"
#include "engine/services.h"

namespace engine {

Button::Button() {
    anchor_ = {0.5f, 0.5f};
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch& t) {
        // Enabled and visible are tested only when the touch starts; a touch already claimed runs
        // on to its end.
        if (!enabled_ || !isVisibleInTree() || !hit(t.location)) return false;
        highlighted_ = true;
        if (handler_) handler_(this, TouchEventType::Began);
        return true;
    };
    l->onTouchMoved = [this](Touch& t) {
        // The highlight follows the finger off the button and back on; leaving does not cancel the
        // touch.
        highlighted_ = hit(t.location);
        if (handler_) handler_(this, TouchEventType::Moved);
    };
    l->onTouchEnded = [this](Touch& t) {
        highlighted_ = false;
        if (!hit(t.location)) {
            if (handler_) handler_(this, TouchEventType::Canceled);
            return;
        }
        // The handler may remove this button: hold it until we are done.
        auto keep = weak_from_this().lock();
        if (handler_) handler_(this, TouchEventType::Ended);
    };
    l->onTouchCancelled = [this](Touch&) {
        highlighted_ = false;
        if (handler_) handler_(this, TouchEventType::Canceled);
    };
    addListener(l);
}

Ptr<Button> Button::create(Services& services, const std::string& image) {
    auto t = services.textureCache().addImage(image);
    if (!t) return nullptr;
    auto b = std::make_shared<Button>();
    b->useServices(services);
    b->texture_ = t;
    b->contentSize_ = t->size;
    return b;
}

Ptr<Button> addButton(Node& parent, const std::string& image, Vec2 position, int z, int tag,
                      std::function<void(Node* button)> tapped) {
    auto button = Button::create(parent.services(), image);
    if (!button) return nullptr;
    button->setPosition(position);
    // The other touch types are dropped here. tapped is called without a test, so it must not be
    // empty.
    button->addTouchEventListener([tapped = std::move(tapped)](Node* sender, TouchEventType type) {
        if (type == TouchEventType::Ended) tapped(sender);
    });
    parent.addChild(button, z, tag);
    return button;
}

bool Button::hit(Vec2 world) const { return worldBoundingBox().containsPoint(world); }

const std::string& Button::imageName() const {
    static const std::string none;
    return texture_ ? texture_->name : none;
}

void Button::describe(nlohmann::json& out) const {
    Node::describe(out);
    out["image"] = texture_ ? nlohmann::json(texture_->name) : nlohmann::json(nullptr);
    out["enabled"] = enabled_;
}

Ptr<MenuItemLabel> MenuItemLabel::create(const Ptr<Label>& label, Handler h) {
    auto item = std::make_shared<MenuItemLabel>();
    item->label_ = label;
    item->handler_ = std::move(h);
    item->anchor_ = {0.5f, 0.5f};
    // The item's box is the label's size at this moment, and the label's corner anchor at 0, 0
    // makes it fill that box. label must not be null.
    item->contentSize_ = label->getContentSize();
    label->setAnchorPoint({0, 0});
    label->setPosition(0, 0);
    item->addChild(label);
    return item;
}

void MenuItemLabel::describe(nlohmann::json& out) const {
    Node::describe(out);
    out["text"] = label_ ? label_->getString() : "";
}

Menu::Menu() {
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch& t) {
        if (!isVisibleInTree()) return false;
        selected_ = itemAt(t.location);
        return selected_ != nullptr;
    };
    l->onTouchMoved = [this](Touch& t) { selected_ = itemAt(t.location); };
    l->onTouchEnded = [this](Touch& t) {
        MenuItemLabel* item = itemAt(t.location);
        // Pressing A and sliding to B before release activates B, because each move reselects;
        // releasing off every item activates nothing.
        const bool same = item && item == selected_;
        selected_ = nullptr;
        if (!same) return;
        auto keepMenu = weak_from_this().lock();
        // The handler lives inside the item, so the item has to outlive its own call even if the
        // handler removes it from the menu.
        auto keepItem = item->weak_from_this().lock();
        item->activate();
    };
    l->onTouchCancelled = [this](Touch&) { selected_ = nullptr; };
    addListener(l);
}

Ptr<Menu> Menu::create(Services& services, std::initializer_list<Ptr<MenuItemLabel>> items) {
    auto m = std::make_shared<Menu>();
    m->useServices(services);
    m->setContentSize(services.getVisibleSize());
    for (const auto& it : items) m->addChild(it);
    return m;
}

MenuItemLabel* Menu::itemAt(Vec2 world) const {
    // The last child is tried first, so where items overlap the later one in children_ wins.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemLabel*>(it->get());
        if (item && item->isVisible() && item->worldBoundingBox().containsPoint(world)) return item;
    }
    return nullptr;
}

}  // namespace engine
