#pragma once
// The desktop stand-in for the cloud wallet: per-item counts in one JSON
// file, replaced atomically like the settings.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/save_status.h"

namespace platform {

class WalletFile {
public:
    explicit WalletFile(std::string path);
    int count(const std::string& item) const;      // missing: 0
    void set(const std::string& item, int count);  // saved at once
    void add(const std::string& item, int delta);  // saturates
    const std::map<std::string, int>& items() const { return counts_; }
    bool lastSaveFailed() const { return status_.failed; }
    const engine::SaveStatus& saveStatus() const { return status_; }
    // Tries again to save counts a failed save left only in memory.
    void retryFailedSave() {
        if (status_.failed) save();
    }

private:
    void save();
    std::string path_;
    std::map<std::string, int> counts_;
    nlohmann::json extras_ = nlohmann::json::object();  // fields that are not counts, kept as found
    std::string unreadable_;
    engine::SaveStatus status_;
    bool failureLogged_ = false;
};

// Accepts the wallet file's text: a JSON object whose integer fields are
// item counts. A count beyond an int reads INT_MAX, one below zero reads 0;
// fields that are not whole numbers are no counts and go to `extras`. Each
// value changed or left out is named in `warnings`. False (and `out`
// untouched) when the text is not a JSON object, nests too deep, or holds
// fields but not one count.
bool parseWallet(const std::string& text, std::map<std::string, int>& out, std::vector<std::string>* warnings = nullptr,
                 nlohmann::json* extras = nullptr);

}  // namespace platform
