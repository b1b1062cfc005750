#include "engine/frame_key.h"

#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>

#include "engine/armature.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace engine {
namespace {

// Words of the key; floats by their bits, so any change at all counts.
struct KeyWriter {
    std::vector<std::uint64_t>& out;
    void u(std::uint64_t v) { out.push_back(v); }
    void f(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        out.push_back(bits);
    }
    void d(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        out.push_back(bits);
    }
    void s(const std::string& v) { out.push_back(std::hash<std::string>{}(v)); }
    void color(Color3B c) { u((std::uint64_t{c.r} << 16) | (std::uint64_t{c.g} << 8) | c.b); }
    void vec(Vec2 v) { f(v.x), f(v.y); }
    void texture(const std::shared_ptr<Texture>& t) { u(reinterpret_cast<std::uintptr_t>(t.get())); }
    void transform(const Affine& m) { f(m.a), f(m.b), f(m.c), f(m.d), f(m.tx), f(m.ty); }
};

// The same walk a painter makes: visible nodes, below-zero children first,
// world transforms composed down the tree.
void walk(KeyWriter& k, const Node* node, const Affine& parent) {
    if (!node || !node->isVisible()) return;
    const Affine m = parent * node->nodeToParentTransform();
    k.u(typeid(*node).hash_code());
    k.transform(m);
    k.u(node->getOpacity());
    k.color(node->getColor());
    k.f(node->getContentSize().width), k.f(node->getContentSize().height);
    if (auto* sprite = dynamic_cast<const Sprite*>(node)) {
        k.texture(sprite->getTexture());
    } else if (auto* button = dynamic_cast<const Button*>(node)) {
        k.texture(button->getTexture());
        k.u(button->isHighlighted());
    } else if (auto* label = dynamic_cast<const Label*>(node)) {
        k.s(label->getString()), k.s(label->fontName()), k.f(label->fontSize());
        k.u(static_cast<std::uint64_t>(label->alignment()));
        k.u(static_cast<std::uint64_t>(label->outlineWidth())), k.color(label->outlineColor());
    } else if (auto* bar = dynamic_cast<const ProgressTimer*>(node)) {
        k.u(static_cast<std::uint64_t>(bar->getType()));
        k.f(bar->getPercentage()), k.vec(bar->getMidpoint()), k.vec(bar->getBarChangeRate());
        if (const Sprite* s = bar->sprite()) k.texture(s->getTexture()), k.color(s->getColor()), k.u(s->getOpacity());
    } else if (auto* armature = dynamic_cast<const Armature*>(node)) {
        // A playing animation moves with time.
        k.s(armature->armatureName()), k.s(armature->animationName()), k.f(armature->speedScale());
        k.d(director().totalTime() - armature->startedAt());
    }
    const auto& kids = node->getChildren();
    k.u(kids.size());
    for (const auto& child : kids) {
        k.u(static_cast<std::uint64_t>(static_cast<std::int64_t>(child->getLocalZOrder())));
        walk(k, child.get(), m);
    }
}

}  // namespace

void FrameKey::build(Scene* scene) {
    words_.clear();
    KeyWriter k{words_};
    auto& d = director();
    const Transition* t = d.currentTransition();
    k.u(t ? static_cast<std::uint64_t>(t->kind) + 1 : 0);
    if (t) {
        k.d(d.transitionProgress()), k.color(t->color);
        walk(k, d.outgoingScene(), {});
    }
    walk(k, scene, {});
}

}  // namespace engine
