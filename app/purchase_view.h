#pragma once
// The desktop's stand-in for the ad network's purchase screen: a sandbox
// drawn over the running screen that says plainly no payment happens and
// hands out cans for testing.
#include "engine/label.h"
#include "engine/node.h"
#include "platform/desktop_host.h"

class PurchaseView : public engine::LayerColor {
public:
    static constexpr int kTag = 9001;
    static constexpr int kCansPerTap = 10;

    // Puts the view over the screen of `scene` (the running one); one at a
    // time.
    static void open(engine::Node* scene, platform::DesktopHost& host);

    PurchaseView(engine::Services& services, platform::DesktopHost& host);
    const char* kind() const override { return "purchaseView"; }

private:
    void build();
    void refreshCount();
    platform::DesktopHost& host_;
    engine::Ptr<engine::Label> count_;
};
