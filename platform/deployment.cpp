/*
 * Builds the set of keys, links and credit names in layers: placeholder defaults, then strings
 * from a JSON file, then environment variables, where a later layer overwrites an earlier one. One
 * table ties each JSON key and variable to its struct member, and both the type check and the two
 * reads walk its rows. The loader returns a fresh value and leaves the shared instance alone, so a
 * caller has to assign the result to deployment() for others to see it.
 */
#include "platform/deployment.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/bounded_read.h"
#include "engine/log.h"

namespace platform {

Deployment defaultDeployment() {
    Deployment d;
    d.appKey = "00000000-0000-0000-0000-000000000000";
    d.appSecret = std::string(32, '0');
    d.privateKey = std::string(32, '0');
    d.mediaKey = std::string(40, '0');
    d.androidLink = "https://example.invalid/android";
    d.iosLink = "https://example.invalid/ios";
    d.creditDesigner = "Mofutama team";
    d.creditSoundEffects = "Free sound library";
    d.creditMusic = "Free music library";
    return d;
}

namespace {

struct Field {
    const char* key;
    const char* env;
    std::string Deployment::*member;
};

// A new setting needs a row here besides its struct member; without one it is neither type-checked
// nor read from the file or the environment.
const Field fields[] = {
    {"appKey", "MOFUTAMA_APP_KEY", &Deployment::appKey},
    {"appSecret", "MOFUTAMA_APP_SECRET", &Deployment::appSecret},
    {"privateKey", "MOFUTAMA_PRIVATE_KEY", &Deployment::privateKey},
    {"mediaKey", "MOFUTAMA_MEDIA_KEY", &Deployment::mediaKey},
    {"androidLink", "MOFUTAMA_ANDROID_LINK", &Deployment::androidLink},
    {"iosLink", "MOFUTAMA_IOS_LINK", &Deployment::iosLink},
    {"creditDesigner", "MOFUTAMA_CREDIT_DESIGNER", &Deployment::creditDesigner},
    {"creditSoundEffects", "MOFUTAMA_CREDIT_SE", &Deployment::creditSoundEffects},
    {"creditMusic", "MOFUTAMA_CREDIT_BGM", &Deployment::creditMusic},
};

// The file's object, or null with the fault in `error` (empty when the file
// is simply not there).
nlohmann::json readObject(const std::string& path, std::string& error) {
    std::string text;
    const engine::ReadResult r = engine::readBoundedFile(path, engine::kSmallFileLimit, text);
    if (!r.ok()) {
        error = r.status == engine::ReadStatus::Missing ? "" : r.error;
        return nullptr;
    }
    // Depth is tested first, so text nested too deeply never reaches the parser. It yields the
    // same discarded value as bad syntax, and one test below handles both.
    auto j = engine::jsonDepthWithin(text, engine::kJsonDepthLimit)
                 ? nlohmann::json::parse(text, nullptr, false)
                 : nlohmann::json(nlohmann::json::value_t::discarded);
    if (j.is_discarded() || !j.is_object()) {
        error = path + " is not a JSON object";
        return nullptr;
    }
    // One known key of the wrong type rejects the whole file, which lets loadDeployment call
    // get<std::string>() without a throw. Unknown keys are ignored.
    for (const auto& f : fields)
        if (auto it = j.find(f.key); it != j.end() && !it->is_string()) {
            error = path + ": \"" + f.key + "\" must be a string";
            return nullptr;
        }
    return j;
}

}  // namespace

bool checkDeploymentFile(const std::string& path, std::string& error) {
    if (readObject(path, error).is_object()) return true;
    if (error.empty()) error = path + ": no such file";
    return false;
}

Deployment loadDeployment(const std::string& path) {
    Deployment d = defaultDeployment();
    if (!path.empty()) {
        std::string error;
        const auto j = readObject(path, error);
        if (j.is_object()) {
            for (const auto& f : fields)
                if (auto it = j.find(f.key); it != j.end()) d.*f.member = it->get<std::string>();
        } else if (!error.empty()) {
            engine::logError("deployment: " + error + "; using defaults");
        }
    }
    // Runs last so that the environment wins over the file. A variable set to the empty string
    // counts as unset and cannot blank a value.
    for (const auto& f : fields)
        if (const char* v = std::getenv(f.env); v && *v) d.*f.member = v;
    return d;
}

Deployment& deployment() {
    // Starts from the defaults alone, on the first call; neither file nor environment is read
    // here.
    static Deployment d = defaultDeployment();
    return d;
}

}  // namespace platform
