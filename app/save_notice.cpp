/*
 * Builds a hidden band with a title and a reason line once, and then shows, hides or rewrites it
 * from the save status. attach() has to run first; until then update() does nothing.
 */
#include "app/save_notice.h"

#include "engine/bounded_read.h"
#include "engine/director.h"

namespace {
constexpr const char* kTitle = "データを保存できません";
constexpr const char* kFont = "Arial Rounded MT Bold";
}  // namespace

void SaveNotice::attach() {
    auto& d = engine::director();
    const engine::Size visible = d.getVisibleSize();
    // A band across the top: visible on every screen, and it blocks no touch.
    auto band = engine::LayerColor::create({70, 20, 20, 215}, visible.width, 84);
    band->setPosition(0, visible.height - 84);
    auto title = engine::Label::createWithSystemFont(kTitle, kFont, 30);
    title->setPosition(visible.width / 2, 54);
    title->setTextColor({255, 255, 255});
    band->addChild(title);
    auto reason = engine::Label::createWithSystemFont("", kFont, 16);
    reason->setPosition(visible.width / 2, 20);
    reason->setTextColor({255, 220, 200});
    band->addChild(reason);
    // A plain pointer: the label belongs to the band, which root_ keeps alive.
    reason_ = reason.get();
    band->setVisible(false);
    root_ = band;
    shown_ = false;
    d.setOverlay(root_);
}

void SaveNotice::update(const engine::SaveStatus& status) {
    if (!root_) return;
    // The node is touched only when the state changes, so frequent calls cost little.
    if (status.failed != shown_) {
        shown_ = status.failed;
        root_->setVisible(shown_);
    }
    // The full reason is compared, not the shortened one. Hiding keeps both text and lastReason_,
    // so the same failure coming back needs no new text.
    if (shown_ && status.reason != lastReason_) {
        lastReason_ = status.reason;
        reason_->setString(engine::shortened(status.reason, 90));
    }
}
