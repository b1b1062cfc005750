/*
 * Forwards the test helpers to the shared engine::director(), whose state carries over between
 * calls until reset() is used. Frames advance by a fixed step rather than measured time, so a test
 * can work out exact positions from a frame count.
 */
#include "engine_fixture.h"

#include "engine/director.h"

namespace engine_test {

engine::Services& services() { return engine::director(); }

void reset() { engine::director().reset(); }

void setView(engine::Size frame, engine::Size design) {
    // The sizes are set before the view is handed over.
    auto view = std::make_shared<engine::GLView>();
    view->frameSize = frame;
    view->designSize = design;
    engine::director().setOpenGLView(view);
}

void clearView() { engine::director().setOpenGLView(nullptr); }

void runWithScene(const engine::Ptr<engine::Scene>& scene) { engine::director().runWithScene(scene); }
engine::Scene* runningScene() { return engine::director().getRunningScene(); }

void frames(int n) {
    for (int i = 0; i < n; ++i) engine::director().mainLoop(0.02);
}

void pause() { engine::director().pause(); }
void resume() { engine::director().resume(); }

std::uint64_t frameCount() { return engine::director().frames(); }

}  // namespace engine_test
