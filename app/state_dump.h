#pragma once
// The game's state as JSON, the form the headless driver dumps and checks.
#include <nlohmann/json.hpp>

class GameRuntime;

nlohmann::json dumpState(GameRuntime& runtime);
