#include "platform/deployment.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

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

Deployment loadDeployment(const std::string& path) {
    Deployment d = defaultDeployment();
    struct Field {
        const char* key;
        const char* env;
        std::string Deployment::*member;
    };
    static const Field fields[] = {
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
    if (!path.empty()) {
        std::ifstream in(path);
        if (in) {
            auto j = nlohmann::json::parse(in, nullptr, false);
            if (j.is_discarded() || !j.is_object()) {
                engine::logError("deployment: " + path + " is not a JSON object; using defaults");
            } else {
                for (const auto& f : fields)
                    if (auto it = j.find(f.key); it != j.end() && it->is_string()) d.*f.member = it->get<std::string>();
            }
        }
    }
    for (const auto& f : fields)
        if (const char* v = std::getenv(f.env); v && *v) d.*f.member = v;
    return d;
}

Deployment& deployment() {
    static Deployment d = defaultDeployment();
    return d;
}

}  // namespace platform
