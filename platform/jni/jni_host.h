#pragma once
// The phone's host: every engine::Host call is a static method of the host
// activity's class, called over JNI on the calling thread. A missing class or
// method, a signature the arguments do not fit, or a call that throws all
// answer nullopt and leave no exception pending.
#include <string>

#include "engine/host.h"

namespace platform::jni {

// The host activity's class, as the runtime names it.
inline constexpr const char* kHostClassName = "org/mofutama/game/AppActivity";

class JniHost : public engine::Host {
public:
    explicit JniHost(std::string className = kHostClassName) : className_(std::move(className)) {}
    std::optional<engine::HostValue> callStatic(const std::string& method, const std::string& signature,
                                                const std::vector<engine::HostValue>& args) override;
    const std::string& className() const { return className_; }

private:
    std::string className_;
};

}  // namespace platform::jni
