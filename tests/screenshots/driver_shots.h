#pragma once
// Runs the real game headless on a script, as a player's session would go,
// and loads the screenshots and the state it wrote.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

class DriverShots {
public:
    explicit DriverShots(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / ("mofutama-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
    }
    ~DriverShots() {
        for (auto& [k, s] : images_) SDL_FreeSurface(s);
        std::filesystem::remove_all(dir_);
    }

    // Script lines that take a screenshot called `name` / dump the state.
    std::string shot(const std::string& name) { return "shot " + (dir_ / (name + ".png")).string() + "\n"; }
    std::string dump() { return "dump " + (dir_ / "state.json").string() + "\n"; }
    // A script line that dumps the state as `name`, read back by stateOf.
    std::string dump(const std::string& name) { return "dump " + (dir_ / (name + ".json")).string() + "\n"; }
    nlohmann::json stateOf(const std::string& name) const {
        std::ifstream in(dir_ / (name + ".json"));
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }

    // Runs `script`; `frameSize` empty for the default. Use with
    // ASSERT_NO_FATAL_FAILURE.
    void run(const std::string& script, const std::string& frameSize = "") {
        std::ofstream(dir_ / "script.txt") << script;
        std::string cmd = std::string("\"") + MOFUTAMA_BINARY + "\" --headless --data-dir \"" +
                          (dir_ / "data").string() + "\" --now 1700000000 --script \"" +
                          (dir_ / "script.txt").string() + "\"";
        if (!frameSize.empty()) cmd += " --frame-size " + frameSize;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(dir_ / "state.json");
        if (in) state = nlohmann::json::parse(in, nullptr, false);
    }

    // The screenshot called `name` (loaded once); fails the test when missing.
    SDL_Surface* image(const std::string& name) {
        auto& s = images_[name];
        if (!s) s = IMG_Load((dir_ / (name + ".png")).string().c_str());
        EXPECT_TRUE(s) << name << ": " << IMG_GetError();
        return s;
    }

    nlohmann::json state;

private:
    std::filesystem::path dir_;
    std::map<std::string, SDL_Surface*> images_;
};
