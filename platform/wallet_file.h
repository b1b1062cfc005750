#pragma once
// The desktop stand-in for the cloud wallet: per-item counts in one JSON
// file, replaced atomically like the settings.
#include <map>
#include <string>

namespace platform {

class WalletFile {
public:
    explicit WalletFile(std::string path);
    int count(const std::string& item) const;           // missing: 0
    void set(const std::string& item, int count);       // saved at once
    void add(const std::string& item, int delta);       // saturates
    const std::map<std::string, int>& items() const { return counts_; }
    bool lastSaveFailed() const { return saveFailed_; }
    // Tries again to save counts a failed save left only in memory.
    void retryFailedSave() {
        if (saveFailed_) save();
    }

private:
    void save();
    std::string path_;
    std::map<std::string, int> counts_;
    bool saveFailed_ = false;
    bool failureLogged_ = false;
};

// Accepts the wallet file's text: a JSON object of item -> integer.
bool parseWallet(const std::string& text, std::map<std::string, int>& out);

}  // namespace platform
