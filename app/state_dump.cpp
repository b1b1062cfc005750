/*
 * Gathers the state of the running game into one JSON object and writes such an object to a file.
 * The state is read on the spot from the director, the runtime and the platform's call log. The
 * running scene is searched once for its screen layer, which then supplies the scene name, the
 * screen's own state and the node list. Writing is a separate step that takes any JSON, so a
 * caller can add to the state in between.
 */
#include "app/state_dump.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/game_runtime.h"
#include "engine/atomic_file.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/settings_store.h"
#include "engine/texture_cache.h"
#include "game/saved_keys.h"
#include "game/scene_state.h"
#include "platform/call_log.h"

using engine::director;

namespace {

// The screen's own layer: the running scene's first child that tells its name.
const SceneState* screenOf(engine::Scene* scene, engine::Node** layerOut) {
    // layerOut is written only on a match, so the caller sets it to null first. Both pointers are
    // borrowed from the scene.
    if (!scene) return nullptr;
    for (const auto& c : scene->getChildren())
        if (auto* s = dynamic_cast<const SceneState*>(c.get())) {
            *layerOut = c.get();
            return s;
        }
    return nullptr;
}

}  // namespace

nlohmann::json dumpState(GameRuntime& runtime) {
    auto& d = director();
    nlohmann::json j;
    j["time"] = d.totalTime();
    j["now"] = d.clock().now();
    j["ended"] = d.hasEnded();
    j["paused"] = d.isPaused();
    j["background"] = runtime.inBackground();
    j["frames"] = d.frames();

    engine::Node* layer = nullptr;
    const SceneState* screen = screenOf(d.getRunningScene(), &layer);
    j["scene"] = screen ? nlohmann::json(screen->sceneName()) : nlohmann::json(nullptr);
    if (const auto* t = d.currentTransition()) {
        j["transition"] = {{"kind", engine::transitionKindName(t->kind)}, {"duration", t->duration}};
    } else {
        j["transition"] = nullptr;
    }

    auto store = nlohmann::json::object();
    if (d.hasSettings())
        for (const auto& [k, v] : d.settings().entries()) store[k] = v;
    j["store"] = store;
    j["wallet"] = {{keys::nekokanItem, runtime.host().wallet().count(keys::nekokanItem)}};
    const engine::SaveStatus save = runtime.saveStatus();
    j["save"] = {{"failed", save.failed}, {"reason", save.reason}, {"notice", runtime.saveNoticeShown()}};

    // Without a screen neither key is present; otherwise the state goes under "room" for GameLayer
    // and under "screen" for the rest.
    if (screen) {
        nlohmann::json state = nlohmann::json::object();
        screen->dumpState(state);
        if (std::string(screen->sceneName()) == "GameLayer")
            j["room"] = state;
        else
            j["screen"] = state;
    }

    auto nodes = nlohmann::json::array();
    if (layer)
        for (const auto& c : layer->getChildren()) {
            nlohmann::json n;
            c->describe(n);
            nodes.push_back(std::move(n));
        }
    j["nodes"] = std::move(nodes);

    auto audio = nlohmann::json::array();
    for (const auto& c : d.audio().calls()) {
        nlohmann::json a = {{"op", c.op}, {"file", c.file}};
        if (c.op == "musicVolume" || c.op == "effectsVolume") a["volume"] = c.value;
        audio.push_back(std::move(a));
    }
    j["textures"] = {{"placeholders", d.textureCache().placeholderNames()}};
    j["log"] = {{"ads", platform::callLog().ads}, {"host", platform::callLog().host}, {"audio", audio}};
    return j;
}

bool writeDumpFile(const std::string& file, const nlohmann::json& state, std::string& error) {
    const std::string text = state.dump(2) + "\n";
    struct stat st {};
    // Replacing the path would leave a regular file where the FIFO or device was. A path that does
    // not exist yet fails stat and takes the atomic route.
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        std::ofstream out(file);
        out << text;
        // Pushes the buffered text out now, so a failed write shows in the test below; the
        // destructor would swallow it.
        out.flush();
        if (out) return true;
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    return engine::writeFileAtomically(file, text, &error, engine::Backup::None);
}
