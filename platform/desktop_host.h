#pragma once
// The desktop's stand-in for the phone's host activity: it answers the ad
// network's calls with a local wallet file, records every call, and hands
// the purchase view and the share text to hooks the front end may set.
#include <functional>
#include <memory>
#include <string>

#include "engine/host.h"
#include "platform/wallet_file.h"

namespace platform {

class DesktopHost : public engine::Host {
public:
    explicit DesktopHost(const std::string& walletPath);
    std::optional<engine::HostValue> callStatic(const std::string& method, const std::string& signature,
                                                const std::vector<engine::HostValue>& args) override;
    WalletFile& wallet() { return wallet_; }

    // Shown instead of a store's payment screen; no payment happens.
    std::function<void()> onPurchaseView;
    std::function<void(const std::string&)> onTweet;
    // The sandbox purchase view adds cans through here; logged like a host call.
    void sandboxPurchase(const std::string& item, int count);

private:
    WalletFile wallet_;
};

}  // namespace platform
