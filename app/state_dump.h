#pragma once
// The game's state as JSON, the form the headless driver dumps and checks.
#include <string>

#include <nlohmann/json.hpp>

class GameRuntime;

nlohmann::json dumpState(GameRuntime& runtime);

// Writes a dump to `file`: a file is replaced atomically (a reader never
// sees half of one), a FIFO or a device is written straight. False with the
// reason in `error`.
bool writeDumpFile(const std::string& file, const nlohmann::json& state, std::string& error);
