/*
 * Makes the latest constructed Application reachable through instance(); destroying an older one
 * leaves it in place.
 */
#include "engine/application.h"

namespace engine {
namespace {
Application* current = nullptr;
}
Application::Application() { current = this; }
Application::~Application() {
    if (current == this) current = nullptr;
}
Application* Application::instance() { return current; }
}  // namespace engine
