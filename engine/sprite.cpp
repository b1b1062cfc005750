/*
 * Shows one picture by holding a shared texture whose nominal size becomes the node's content
 * size.
 */
#include "engine/sprite.h"

#include <nlohmann/json.hpp>

#include "engine/services.h"

namespace engine {

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

Ptr<Sprite> Sprite::create(Services& services, const std::string& file) {
    auto s = std::make_shared<Sprite>();
    s->useServices(services);
    if (!s->initWithFile(services, file)) return nullptr;
    return s;
}

bool Sprite::initWithFile(Services& services, const std::string& file) {
    auto t = services.textureCache().addImage(file);
    if (!t) return false;
    setTexture(t);
    return true;
}

void Sprite::setTexture(const std::shared_ptr<Texture>& texture) {
    texture_ = texture;
    // A null texture leaves the old size in place, so clearing the picture keeps the sprite's box.
    if (texture_) contentSize_ = texture_->size;
}

const std::string& Sprite::imageName() const {
    // The reference returned must outlive the call, so the empty name is static.
    static const std::string none;
    return texture_ ? texture_->name : none;
}

void Sprite::describe(nlohmann::json& out) const {
    Node::describe(out);
    out["image"] = texture_ ? nlohmann::json(texture_->name) : nlohmann::json(nullptr);
}

}  // namespace engine
