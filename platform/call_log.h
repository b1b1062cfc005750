#pragma once
// Every call the game makes to the ad services and the host, in order, so a
// headless run can be checked from outside. Keys and secrets never go here.
#include <nlohmann/json.hpp>

namespace platform {

struct CallLog {
    nlohmann::json ads = nlohmann::json::array();
    nlohmann::json host = nlohmann::json::array();
    void clear() {
        ads = nlohmann::json::array();
        host = nlohmann::json::array();
    }
};

CallLog& callLog();

}  // namespace platform
