#pragma once
// How one scene gives way to the next.
#include "engine/geometry.h"

namespace engine {

struct Transition {
    enum class Kind { Replace, Fade, SlideInRight };
    Kind kind = Kind::Replace;
    double duration = 0;
    Color3B color;
    static Transition fade(double d, Color3B c) { return {Kind::Fade, d, c}; }
    static Transition slideInRight(double d) { return {Kind::SlideInRight, d, {}}; }
};

const char* transitionKindName(Transition::Kind k);

}  // namespace engine
