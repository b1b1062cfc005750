#pragma once
// Buttons and menus: they take a touch that lands on them before anything
// below them and report a touch released inside.
#include <functional>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/node.h"
#include "engine/texture_cache.h"

namespace engine {

enum class TouchEventType { Began, Moved, Ended, Canceled };

// A nine-slice image button. The game never stretches its picture, so the
// button is as large as its image.
class Button : public Node {
public:
    using Handler = std::function<void(Node* sender, TouchEventType type)>;
    Button();
    // A button running on `services`, showing their picture `image`; nullptr
    // when the picture can't be loaded.
    static Ptr<Button> create(Services& services, const std::string& image);
    // Called with Ended when a touch is released inside.
    void addTouchEventListener(Handler h) { handler_ = std::move(h); }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    bool isHighlighted() const { return highlighted_; }
    const std::string& imageName() const;
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    const char* kind() const override { return "button"; }
    void describe(nlohmann::json& out) const override;
    void emit(render::DrawList& out, const render::DrawState& state) const override;

private:
    bool hit(Vec2 world) const;
    std::shared_ptr<Texture> texture_;
    Handler handler_;
    bool enabled_ = true;
    bool highlighted_ = false;
};

// A button of `image` added to `parent` at `position`, running `tapped`
// (with the button) when a touch is released on it; nullptr, and nothing
// added, when the picture can't be loaded.
Ptr<Button> addButton(Node& parent, const std::string& image, Vec2 position, int z, int tag,
                      std::function<void(Node* button)> tapped);

class MenuItemLabel : public Node {
public:
    using Handler = std::function<void(Node* sender)>;
    static Ptr<MenuItemLabel> create(const Ptr<Label>& label, Handler h);
    void activate() {
        if (handler_) handler_(this);
    }
    Label* label() const { return label_.get(); }
    const char* kind() const override { return "menuitem"; }
    void describe(nlohmann::json& out) const override;

private:
    Ptr<Label> label_;
    Handler handler_;
};

// Items are children placed relative to the menu's position.
class Menu : public Node {
public:
    Menu();
    // As large as the services' design area, and running on them.
    static Ptr<Menu> create(Services& services, std::initializer_list<Ptr<MenuItemLabel>> items);
    const char* kind() const override { return "menu"; }

private:
    MenuItemLabel* itemAt(Vec2 world) const;
    MenuItemLabel* selected_ = nullptr;
};

}  // namespace engine
