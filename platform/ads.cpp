/*
 * Supplies the process-wide plug-in framework and a default version of it that shows nothing and
 * appends its calls to callLog().ads in order. Callers reach the ads plug-in through
 * pluginFramework(), after loadAllPlugins has run.
 */
#include "platform/ads.h"

#include "platform/call_log.h"

namespace platform {
namespace {

void record(const char* op, int type, int slot) {
    callLog().ads.push_back({{"op", op}, {"type", type}, {"slot", slot}});
}

class RecordingAdsPlugin : public AdsPlugin {
public:
    void setDebugMode(bool on) override { callLog().ads.push_back({{"op", "setDebugMode"}, {"on", on}}); }
    bool isAdTypeSupported(int type, int slot) override {
        record("isAdTypeSupported", type, slot);
        // Banner or interstitial in slot 1 or 2 is supported; slot 3 is not, though the query is
        // still logged.
        return (type == kAdBanner || type == kAdInterstitial) && (slot == 1 || slot == 2);
    }
    void showAds(int type, int slot, float x, float y) override {
        callLog().ads.push_back({{"op", "show"}, {"type", type}, {"slot", slot}, {"x", x}, {"y", y}});
    }
    void hideAds(int type, int slot) override { record("hide", type, slot); }
    void preloadAds(int type, int slot) override { record("preload", type, slot); }
};

class RecordingPluginFramework : public PluginFramework {
public:
    // The four strings are dropped, so the log shows only that init was called.
    void init(const std::string&, const std::string&, const std::string&, const std::string&) override {
        callLog().ads.push_back({{"op", "init"}});
    }
    void loadAllPlugins() override {
        callLog().ads.push_back({{"op", "loadAllPlugins"}});
        loaded_ = true;
    }
    // Null until loadAllPlugins runs; the framework keeps ownership of the plug-in.
    AdsPlugin* getAdsPlugin() override { return loaded_ ? &plugin_ : nullptr; }

private:
    RecordingAdsPlugin plugin_;
    bool loaded_ = false;
};

// The recording framework is built on first use, unless replaced later through setPluginFramework.
std::unique_ptr<PluginFramework>& slot() {
    static std::unique_ptr<PluginFramework> f = makeRecordingPluginFramework();
    return f;
}

}  // namespace

std::unique_ptr<PluginFramework> makeRecordingPluginFramework() { return std::make_unique<RecordingPluginFramework>(); }
PluginFramework& pluginFramework() { return *slot(); }
// Destroys the previous framework, so references and plug-in pointers taken from it become
// invalid; f must not be null, as pluginFramework dereferences it.
void setPluginFramework(std::unique_ptr<PluginFramework> f) { slot() = std::move(f); }

CallLog& callLog() {
    static CallLog log;
    return log;
}

}  // namespace platform
