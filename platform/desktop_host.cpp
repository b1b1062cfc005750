/*
 * Answers the game's host calls on a desktop by matching method name and JNI signature together,
 * with a wallet file behind the item counts. A call is logged first, then a failed wallet save is
 * retried, then the first matching branch answers. A void method answers with an empty HostValue,
 * while nullopt means that no branch matched.
 */
#include "platform/desktop_host.h"

#include <nlohmann/json.hpp>

#include "platform/call_log.h"

namespace platform {
namespace {

nlohmann::json toJson(const engine::HostValue& v) {
    if (std::holds_alternative<int>(v)) return std::get<int>(v);
    if (std::holds_alternative<bool>(v)) return std::get<bool>(v);
    if (std::holds_alternative<std::string>(v)) return std::get<std::string>(v);
    return nullptr;
}

// Null when the index is past the end or the argument holds another type, so a branch tests
// presence and type in one go.
template <class T>
const T* arg(const std::vector<engine::HostValue>& args, std::size_t i) {
    return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

}  // namespace

DesktopHost::DesktopHost(const std::string& walletPath) : wallet_(walletPath) {}

std::optional<engine::HostValue> DesktopHost::callStatic(const std::string& method, const std::string& signature,
                                                         const std::vector<engine::HostValue>& args) {
    auto jargs = nlohmann::json::array();
    for (const auto& a : args) jargs.push_back(toJson(a));
    // Logged before matching, so that calls no branch answers show up as well.
    callLog().host.push_back({{"method", method}, {"args", jargs}});
    // The game asks the wallet often: a good moment to retry a failed save.
    wallet_.retryFailedSave();

    const auto* item = arg<std::string>(args, 0);
    const auto* n = arg<int>(args, 1);
    if (method == "setOptions" && signature == "(I)V") return engine::HostValue{};
    if (method == "start" && signature == "()Z") return engine::HostValue{true};
    if (method == "getItemCount" && signature == "(Ljava/lang/String;)I" && item)
        return engine::HostValue{wallet_.count(*item)};
    if (method == "setItemCount" && signature == "(Ljava/lang/String;I)V" && item && n) {
        wallet_.set(*item, *n);
        return engine::HostValue{};
    }
    if (method == "addItemCount" && signature == "(Ljava/lang/String;I)V" && item && n) {
        wallet_.add(*item, *n);
        return engine::HostValue{};
    }
    if (method == "getItems" && signature == "()Ljava/lang/String;") {
        auto list = nlohmann::json::array();
        for (const auto& [id, count] : wallet_.items()) list.push_back({{"id", id}, {"name", id}, {"count", count}});
        // A lone item is written as a bare object, anything else as an array, so an empty wallet
        // gives []. parsePurchaseData reads both forms.
        return engine::HostValue{list.size() == 1 ? list[0].dump() : list.dump()};
    }
    if (method == "openPurchaseView" && signature == "()V") {
        if (onPurchaseView) onPurchaseView();
        return engine::HostValue{};
    }
    if (method == "callCutin" && signature == "()V") return engine::HostValue{};
    if (method == "tweet" && signature == "(Ljava/lang/String;)V" && item) {
        if (onTweet) onTweet(*item);
        return engine::HostValue{};
    }
    return std::nullopt;
}

void DesktopHost::sandboxPurchase(const std::string& item, int count) {
    // Bypasses callStatic and so writes its own entry; three of an item "x" are logged with the
    // args ["x",3].
    callLog().host.push_back({{"method", "sandboxPurchase"}, {"args", {item, count}}});
    wallet_.add(item, count);
}

}  // namespace platform
