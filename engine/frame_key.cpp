#include "engine/frame_key.h"

#include <cmath>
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

// What one node put into the key, and where it lands on the screen.
struct Entry {
    std::size_t begin = 0, end = 0;
    Rect box;           // what it may touch, in scene units
    bool hideable = false;
    bool covers = false;   // paints every point of `box` opaque
};

bool axisAligned(const Affine& m) { return std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f; }

bool contains(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

// The same walk a painter makes: visible nodes, children below zero before
// their parent, world transforms composed and opacity carried down the tree.
void walk(KeyWriter& k, std::vector<Entry>& entries, const Node* node, const Affine& parent, float parentAlpha) {
    if (!node || !node->isVisible()) return;
    const Affine m = parent * node->nodeToParentTransform();
    const bool fillOnly = dynamic_cast<const LayerColor*>(node) != nullptr;
    const float alpha = fillOnly ? parentAlpha : parentAlpha * static_cast<float>(node->getOpacity()) / 255.0f;
    const auto& kids = node->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) walk(k, entries, kids[i].get(), m, alpha);

    Entry e;
    e.begin = k.out.size();
    k.u(typeid(*node).hash_code());
    k.transform(m);
    k.u(node->getOpacity());
    k.f(parentAlpha);
    k.color(node->getColor());
    const Size cs = node->getContentSize();
    k.f(cs.width), k.f(cs.height);
    e.box = transformRect({0, 0, cs.width, cs.height}, m);
    const bool solid = alpha >= 1 && axisAligned(m);
    if (fillOnly) {
        e.covers = parentAlpha * static_cast<float>(node->getOpacity()) / 255.0f >= 1 && axisAligned(m);
    } else if (auto* sprite = dynamic_cast<const Sprite*>(node)) {
        k.texture(sprite->getTexture());
        e.hideable = true;
        e.covers = solid && sprite->getTexture() && sprite->getTexture()->knownOpaque;
    } else if (auto* button = dynamic_cast<const Button*>(node)) {
        k.texture(button->getTexture());
        k.u(button->isHighlighted());
        e.hideable = true;
        e.covers = solid && button->getTexture() && button->getTexture()->knownOpaque;
    } else if (auto* label = dynamic_cast<const Label*>(node)) {
        // Text may reach past its box: never taken as hidden.
        k.s(label->getString()), k.s(label->fontName()), k.f(label->fontSize());
        k.u(static_cast<std::uint64_t>(label->alignment()));
        k.u(static_cast<std::uint64_t>(label->outlineWidth())), k.color(label->outlineColor());
    } else if (auto* bar = dynamic_cast<const ProgressTimer*>(node)) {
        k.u(static_cast<std::uint64_t>(bar->getType()));
        k.f(bar->getPercentage()), k.vec(bar->getMidpoint()), k.vec(bar->getBarChangeRate());
        if (const Sprite* s = bar->sprite()) k.texture(s->getTexture()), k.color(s->getColor()), k.u(s->getOpacity());
        e.hideable = true;
    } else if (auto* armature = dynamic_cast<const Armature*>(node)) {
        // A playing animation moves with time; its parts may reach well
        // past the box, so only a cover of three times its size hides it.
        k.s(armature->armatureName()), k.s(armature->animationName()), k.f(armature->speedScale());
        k.d(director().totalTime() - armature->startedAt());
        const Rect b = e.box;
        e.box = {b.minX() - b.size.width, b.minY() - b.size.height, 3 * b.size.width, 3 * b.size.height};
        e.hideable = true;
    }
    e.end = k.out.size();
    entries.push_back(e);

    k.u(kids.size());
    for (; i < kids.size(); ++i) {
        k.u(static_cast<std::uint64_t>(static_cast<std::int64_t>(kids[i]->getLocalZOrder())));
        walk(k, entries, kids[i].get(), m, alpha);
    }
}

}  // namespace

void FrameKey::build(Scene* scene) {
    std::vector<std::uint64_t> all;
    std::vector<Entry> entries;
    KeyWriter k{all};
    auto& d = director();
    const Transition* t = d.currentTransition();
    k.u(t ? static_cast<std::uint64_t>(t->kind) + 1 : 0);
    if (t) {
        k.d(d.transitionProgress()), k.color(t->color);
        walk(k, entries, d.outgoingScene(), {}, 1);
        // Covers of one scene say nothing of the other while they move.
        entries.clear();
    }
    walk(k, entries, scene, {}, 1);

    // What an opaque picture drawn later hides entirely can't change the
    // picture: its words are left out.
    std::vector<bool> hidden(entries.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].hideable) continue;
        for (std::size_t j = i + 1; j < entries.size() && !hidden[i]; ++j)
            hidden[i] = entries[j].covers && contains(entries[j].box, entries[i].box);
    }
    words_.clear();
    std::size_t at = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!hidden[i]) continue;
        words_.insert(words_.end(), all.begin() + static_cast<std::ptrdiff_t>(at),
                      all.begin() + static_cast<std::ptrdiff_t>(entries[i].begin));
        at = entries[i].end;
    }
    words_.insert(words_.end(), all.begin() + static_cast<std::ptrdiff_t>(at), all.end());
}

}  // namespace engine
