#pragma once
#include <string>

#include "engine/node.h"
#include "engine/texture_cache.h"

namespace engine {

class Sprite : public Node {
public:
    Sprite();
    // A sprite running on `services`, showing their picture `file`; nullptr
    // when the picture can't be loaded.
    static Ptr<Sprite> create(Services& services, const std::string& file);
    // Loads a picture from `services` into this sprite; false when it can't
    // be loaded.
    bool initWithFile(Services& services, const std::string& file);
    void setTexture(const std::shared_ptr<Texture>& texture);
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    const std::string& imageName() const;
    const char* kind() const override { return "sprite"; }
    void describe(nlohmann::json& out) const override;
    void emit(render::DrawList& out, const render::DrawState& state) const override;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
