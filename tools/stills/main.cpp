// Composes an armature's still pictures, or its contact sheets, as SVG files
// for rsvg-convert, posed by the game's armature player:
//   armature_stills STILLS.json OUT_DIR
//   armature_stills --sheets [--frames N] [--zoom Z] [--animation NAME] STILLS.json OUT_DIR
// STILLS.json is written by `scripts/armature.py export`. A file whose text
// would not change is left alone, so nothing downstream renders it again.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "tools/stills/still.h"

namespace {

namespace fs = std::filesystem;

const char kUsage[] =
    "usage: armature_stills STILLS.json OUT_DIR\n"
    "       armature_stills --sheets [--frames N] [--zoom Z] [--animation NAME] STILLS.json OUT_DIR\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "armature_stills: %s\n", message.c_str());
    return 1;
}

bool writeIfChanged(const fs::path& path, const std::string& text, std::string& error) {
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream old;
        old << in.rdbuf();
        if (in && old.str() == text) return true;
    }
    const fs::path tmp = path.string() + ".tmp";
    std::ofstream out(tmp, std::ios::binary);
    out << text;
    out.close();
    std::error_code ec;
    if (!out)
        error = "cannot write " + tmp.string();
    else
        fs::rename(tmp, path, ec);
    if (ec) error = "cannot write " + path.string() + ": " + ec.message();
    return error.empty();
}

std::string stem(const std::string& name) { return fs::path(name).stem().string(); }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool sheets = false;
    int frames = 12;
    float zoom = 1.5f;
    std::string only;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--sheets") {
            sheets = true;
        } else if (a == "--frames" && hasValue) {
            frames = std::atoi(args[++i].c_str());
            if (frames < 1 || frames > 64) return fail("--frames takes 1 to 64");
        } else if (a == "--zoom" && hasValue) {
            zoom = std::strtof(args[++i].c_str(), nullptr);
            if (!(zoom > 0 && zoom <= 16)) return fail("--zoom takes a number above 0, up to 16");
        } else if (a == "--animation" && hasValue) {
            only = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            std::fputs(kUsage, stderr);
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The parts' pixels are not needed (only their names and boxes), and
    // may not be rendered yet: their absence is no news here.
    engine::setLogSink([](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Info && line.find(": no file '") == std::string::npos)
            std::fprintf(stderr, "armature_stills: %s\n", line.c_str());
    });
    // The tool's own engine: nothing else in this process runs one.
    engine::Services& services = engine::director();
    stills::StillSet set;
    std::string error;
    if (!stills::readStills(files[0], set, error) || !stills::loadArmature(services, set, error)) return fail(error);
    const fs::path out = files[1];
    std::error_code ec;
    fs::create_directories(out, ec);
    if (!fs::is_directory(out)) return fail("cannot make the folder " + out.string());

    if (sheets) {
        std::vector<std::string> names = set.animations;
        if (!only.empty()) names = {only};
        for (const std::string& name : names) {
            std::string svg;
            if (!stills::sheetSvg(services, set, name, frames, zoom, svg, error) ||
                !writeIfChanged(out / (name + ".svg"), svg, error))
                return fail(error);
        }
        return 0;
    }
    for (const stills::Still& still : set.stills) {
        std::string svg;
        if (!stills::stillSvg(services, set, still, false, svg, error) ||
            !writeIfChanged(out / (stem(still.name) + ".svg"), svg, error))
            return fail(error);
    }
    return 0;
}
