/*
 * Wraps each host operation as a static call named by method and JNI-style signature. All of them
 * go through call(), and the ones with a result check its type before using it, so a missing host
 * or an unexpected type becomes a fixed fallback value.
 */
#include "platform/ad_network.h"

#include <optional>

#include "engine/host.h"

namespace platform {
namespace {

// The arguments must match the signature in order and type: (Ljava/lang/String;I)V takes a string,
// then an int, and returns nothing.
std::optional<engine::HostValue> call(engine::Host* host, const char* method, const char* signature,
                                      std::vector<engine::HostValue> args) {
    if (!host) return std::nullopt;
    return host->callStatic(method, signature, args);
}

std::string& mediaKey() {
    static std::string k;
    return k;
}

}  // namespace

namespace AdNetwork {

void setOptions(engine::Host* host, int mask) { call(host, "setOptions", "(I)V", {mask}); }
void setMediaKey(const std::string& key) { mediaKey() = key; }

// True only when the host answers with a bool that is true; no answer or another type counts as
// false.
bool start(engine::Host* host) {
    auto r = call(host, "start", "()Z", {});
    return r && std::holds_alternative<bool>(*r) && std::get<bool>(*r);
}

int getItemCount(engine::Host* host, const std::string& itemId) {
    auto r = call(host, "getItemCount", "(Ljava/lang/String;)I", {itemId});
    // -1 keeps a failed call distinct from a real count of 0.
    if (!r || !std::holds_alternative<int>(*r)) return -1;
    return std::get<int>(*r);
}

void setItemCount(engine::Host* host, const std::string& itemId, int count) {
    call(host, "setItemCount", "(Ljava/lang/String;I)V", {itemId, count});
}

void addItemCount(engine::Host* host, const std::string& itemId, int count) {
    call(host, "addItemCount", "(Ljava/lang/String;I)V", {itemId, count});
}

std::string getItems(engine::Host* host) {
    auto r = call(host, "getItems", "()Ljava/lang/String;", {});
    if (!r || !std::holds_alternative<std::string>(*r)) return {};
    return std::get<std::string>(*r);
}

void openPurchaseView(engine::Host* host) { call(host, "openPurchaseView", "()V", {}); }
void callCutin(engine::Host* host) { call(host, "callCutin", "()V", {}); }

}  // namespace AdNetwork
}  // namespace platform
