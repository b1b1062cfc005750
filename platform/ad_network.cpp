#include "platform/ad_network.h"

#include <optional>

#include "engine/host.h"
#include "engine/services.h"

namespace platform {
namespace {

std::optional<engine::HostValue> call(const char* method, const char* signature, std::vector<engine::HostValue> args) {
    engine::Host* host = engine::Services::ambient().host();
    if (!host) return std::nullopt;
    return host->callStatic(method, signature, args);
}

std::string& mediaKey() {
    static std::string k;
    return k;
}

}  // namespace

namespace AdNetwork {

void setOptions(int mask) { call("setOptions", "(I)V", {mask}); }
void setMediaKey(const std::string& key) { mediaKey() = key; }

bool start() {
    auto r = call("start", "()Z", {});
    return r && std::holds_alternative<bool>(*r) && std::get<bool>(*r);
}

int getItemCount(const std::string& itemId) {
    auto r = call("getItemCount", "(Ljava/lang/String;)I", {itemId});
    if (!r || !std::holds_alternative<int>(*r)) return -1;
    return std::get<int>(*r);
}

void setItemCount(const std::string& itemId, int count) {
    call("setItemCount", "(Ljava/lang/String;I)V", {itemId, count});
}

void addItemCount(const std::string& itemId, int count) {
    call("addItemCount", "(Ljava/lang/String;I)V", {itemId, count});
}

std::string getItems() {
    auto r = call("getItems", "()Ljava/lang/String;", {});
    if (!r || !std::holds_alternative<std::string>(*r)) return {};
    return std::get<std::string>(*r);
}

void openPurchaseView() { call("openPurchaseView", "()V", {}); }
void callCutin() { call("callCutin", "()V", {}); }

}  // namespace AdNetwork
}  // namespace platform
