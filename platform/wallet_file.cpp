#include "platform/wallet_file.h"

#include <climits>

#include <nlohmann/json.hpp>

#include "engine/atomic_file.h"
#include "engine/log.h"

namespace platform {

bool parseWallet(const std::string& text, std::map<std::string, int>& out) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    std::map<std::string, int> parsed;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it->is_number_integer()) return false;
        const auto v = it->get<long long>();
        parsed[it.key()] = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    }
    out = std::move(parsed);
    return true;
}

WalletFile::WalletFile(std::string path) : path_(std::move(path)) {
    auto content = engine::readFileWithRecovery(
        path_, [](const std::string& t) { std::map<std::string, int> m; return parseWallet(t, m); },
        [](const std::string& note) { engine::logError("wallet: " + note); });
    if (content) parseWallet(*content, counts_);
}

int WalletFile::count(const std::string& item) const {
    auto it = counts_.find(item);
    return it == counts_.end() ? 0 : it->second;
}

void WalletFile::set(const std::string& item, int c) {
    counts_[item] = c;
    save();
}

void WalletFile::add(const std::string& item, int delta) {
    const long long sum = static_cast<long long>(count(item)) + delta;
    counts_[item] = sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
    save();
}

void WalletFile::save() {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : counts_) j[k] = v;
    std::string error;
    saveFailed_ = !engine::writeFileAtomically(path_, j.dump(2) + "\n", &error);
    if (saveFailed_ && !failureLogged_) {
        engine::logError("wallet: cannot save " + path_ + ": " + error + " (kept in memory, retried on the next change)");
        failureLogged_ = true;
    }
    if (!saveFailed_) failureLogged_ = false;
}

}  // namespace platform
