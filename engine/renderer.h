#pragma once
// Draws the running scene. The headless build has none; the SDL backend
// draws into a window or an off-screen target.
#include <string>

namespace engine {

class Scene;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws `scene` (and the transition overlay when one runs) to the target.
    virtual void render(Scene* scene) = 0;
    // Shows the last rendered frame (a window backend presents it).
    virtual void present() {}
    // Writes the last rendered frame as PNG; false with a message in `error`.
    virtual bool writePng(const std::string& path, std::string& error) = 0;
};

}  // namespace engine
