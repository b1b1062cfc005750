/*
 * Keeps item counts in memory and writes all of them to a JSON file after each change. Loading
 * splits the file into counts and other entries; the others are held aside and written back on
 * saving, so they survive. While unreadable_ is set, save() refuses to touch the file and the
 * counts live in memory alone. status_ tells how the latest save went, or that the load failed.
 */
#include "platform/wallet_file.h"

#include <climits>
#include <cmath>

#include "engine/atomic_file.h"
#include "engine/bounded_read.h"
#include "engine/log.h"

namespace platform {

// out and extras change only on success, but warnings may have grown even when the answer is
// false.
bool parseWallet(const std::string& text, std::map<std::string, int>& out, std::vector<std::string>* warnings,
                 nlohmann::json* extras) {
    if (!engine::jsonDepthWithin(text, engine::kJsonDepthLimit)) return false;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    std::map<std::string, int> parsed;
    auto others = nlohmann::json::object();
    auto warn = [&](const std::string& key, const nlohmann::json& v, const std::string& what) {
        if (warnings)
            warnings->push_back("\"" + engine::shortened(key, 80) + "\" (" + engine::shortened(v.dump(), 80) + ") " +
                                what);
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        // One type for all the number forms, so a single range check serves them. A whole float
        // counts, so 3.0 reads as 3, while 2.5 goes to the other entries.
        long double n = 0;
        if (v.is_number_unsigned())
            n = static_cast<long double>(v.get<std::uint64_t>());
        else if (v.is_number_integer())
            n = static_cast<long double>(v.get<std::int64_t>());
        else if (v.is_number_float() && std::isfinite(v.get<double>()) &&
                 std::trunc(v.get<double>()) == v.get<double>())
            n = v.get<double>();  // a whole number too long for 64 bits
        else {
            others[it.key()] = v;
            warn(it.key(), v, "is not a count; kept as it is");
            continue;
        }
        int count = 0;
        if (n < 0)
            warn(it.key(), v, "is below zero; read as 0");
        else if (n > INT_MAX) {
            count = INT_MAX;
            warn(it.key(), v, "is beyond an int; read as " + std::to_string(INT_MAX));
        } else
            count = static_cast<int>(n);
        parsed[it.key()] = count;
    }
    // As with the settings: entries and not one count among them is not ours.
    if (parsed.empty() && !j.empty()) return false;
    // An empty object gets here as a wallet without counts, whereas {"a":"x"} has been refused
    // above.
    out = std::move(parsed);
    if (extras) *extras = std::move(others);
    return true;
}

WalletFile::WalletFile(std::string path) : path_(std::move(path)) {
    if (const int n = engine::removeLeftoverTemporaries(path_))
        engine::logInfo("wallet: removed " + std::to_string(n) + " temporary file(s) of an interrupted save");
    // The first callback judges whether a text is a wallet. It asks for no warnings; those are
    // collected once, when the chosen text is parsed below.
    auto content = engine::readFileWithRecovery(
        path_,
        [](const std::string& t) {
            std::map<std::string, int> m;
            return parseWallet(t, m);
        },
        [](const std::string& note) { engine::logError("wallet: " + note); }, &unreadable_);
    std::vector<std::string> warnings;
    if (content) parseWallet(*content, counts_, &warnings, &extras_);
    for (const auto& w : warnings) engine::logWarning("wallet: " + path_ + ": " + w);
    if (!unreadable_.empty()) {
        engine::logError("wallet: " + unreadable_ +
                         "; playing on with what could be read, nothing will be saved over it");
        // Said from the start, not first at the next change of a count.
        status_ = engine::SaveStatus{true, unreadable_ + "; not writing over it"};
        // Each save() fails in this state, and would log the same fault again without this.
        failureLogged_ = true;
    }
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
    // Widened before adding, since an int sum could overflow: INT_MAX plus 1 stays INT_MAX.
    const long long sum = static_cast<long long>(count(item)) + delta;
    counts_[item] = sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
    save();
}

void WalletFile::save() {
    std::string error;
    bool ok = unreadable_.empty();
    if (!ok) {
        error = unreadable_ + "; not writing over it";
    } else {
        // The other entries go in first so that a count wins a shared key: an entry loaded as text
        // and later given a count is saved as the count.
        nlohmann::json j = extras_;
        for (const auto& [k, v] : counts_) j[k] = v;
        // The replace handler writes invalid UTF-8 as U+FFFD, where the default one would throw.
        ok = engine::writeFileAtomically(path_, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                                         &error);
    }
    status_ = ok ? engine::SaveStatus{} : engine::SaveStatus{true, error};
    // A run of failed saves is logged once, and the next success arms the message again; status_
    // is renewed on every attempt.
    if (!ok && !failureLogged_) {
        engine::logError("wallet: cannot save " + path_ + ": " + error +
                         " (kept in memory, retried on the next change)");
        failureLogged_ = true;
    }
    if (ok) failureLogged_ = false;
}

}  // namespace platform
