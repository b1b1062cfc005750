#pragma once
// The ad plug-in framework: loads the configured ad plug-ins and hands out the
// ads plug-in that shows, hides and preloads banners (type 0) and
// interstitials (type 1) in numbered slots.
#include <memory>
#include <string>

namespace platform {

inline constexpr int kAdBanner = 0;
inline constexpr int kAdInterstitial = 1;

class AdsPlugin {
public:
    virtual ~AdsPlugin() = default;
    virtual void setDebugMode(bool on) = 0;
    virtual bool isAdTypeSupported(int type, int slot) = 0;
    virtual void showAds(int type, int slot, float x, float y) = 0;
    virtual void hideAds(int type, int slot) = 0;
    virtual void preloadAds(int type, int slot) = 0;
};

// Scenes implement it; nothing rests on the results.
class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void onAdsResult(int code, const std::string& message) = 0;
};

class PluginFramework {
public:
    virtual ~PluginFramework() = default;
    virtual void init(const std::string& appKey, const std::string& appSecret, const std::string& privateKey,
                      const std::string& loginServer) = 0;
    virtual void loadAllPlugins() = 0;
    // nullptr when no ads plug-in is loaded.
    virtual AdsPlugin* getAdsPlugin() = 0;
    // The host runtime handle, handed over by the native entry point.
    virtual void setVirtualMachine(void* vm) { vm_ = vm; }
    void* virtualMachine() const { return vm_; }

private:
    void* vm_ = nullptr;
};

PluginFramework& pluginFramework();
void setPluginFramework(std::unique_ptr<PluginFramework> framework);

// The desktop stand-in: records every call and supports the slots the game
// uses.
std::unique_ptr<PluginFramework> makeRecordingPluginFramework();

}  // namespace platform
