#pragma once
// Values supplied with a deployment: the ad services' keys, the store links
// of the share texts and the names in the credits. Read from a settings file
// and the environment, never written into the source; the keys are never
// logged.
#include <string>

namespace platform {

struct Deployment {
    std::string appKey;
    std::string appSecret;
    std::string privateKey;
    std::string mediaKey;
    std::string androidLink;
    std::string iosLink;
    std::string creditDesigner;
    std::string creditSoundEffects;
    std::string creditMusic;
};

// Neutral values in the right form, for a build without a deployment file.
Deployment defaultDeployment();

// Reads `path` (a JSON object with the keys "appKey", "appSecret",
// "privateKey", "mediaKey", "androidLink", "iosLink", "creditDesigner",
// "creditSoundEffects", "creditMusic"; any may be missing), then the
// environment (MOFUTAMA_APP_KEY, MOFUTAMA_APP_SECRET, MOFUTAMA_PRIVATE_KEY,
// MOFUTAMA_MEDIA_KEY, MOFUTAMA_ANDROID_LINK, MOFUTAMA_IOS_LINK,
// MOFUTAMA_CREDIT_DESIGNER, MOFUTAMA_CREDIT_SE, MOFUTAMA_CREDIT_BGM).
// A missing file is fine; a malformed one is reported and ignored.
Deployment loadDeployment(const std::string& path);

// Checks a file the player named: it must exist and be a JSON object whose
// known fields are strings. False with one line naming the fault in `error`.
bool checkDeploymentFile(const std::string& path, std::string& error);

Deployment& deployment();

}  // namespace platform
