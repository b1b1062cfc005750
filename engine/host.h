#pragma once
// Static calls into the host that embeds the game (the phone's activity, or
// the desktop's stand-in). A call names a method and its signature; a host
// that lacks the method answers nullopt.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using HostValue = std::variant<std::monostate, bool, int, std::string>;

class Host {
public:
    virtual ~Host() = default;
    virtual std::optional<HostValue> callStatic(const std::string& method, const std::string& signature,
                                                const std::vector<HostValue>& args) = 0;
};

}  // namespace engine
