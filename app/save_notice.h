#pragma once
// The notice shown over every screen while the game cannot save: the player
// must not play on believing their progress is kept.
#include <string>

#include "engine/label.h"
#include "engine/node.h"
#include "engine/save_status.h"

class SaveNotice {
public:
    // Puts the (hidden) notice above every scene.
    void attach();
    // Shows the notice with `status.reason` in small type while it failed,
    // hides it once a save succeeds.
    void update(const engine::SaveStatus& status);
    bool shown() const { return shown_; }

private:
    engine::Ptr<engine::Node> root_;
    engine::Label* reason_ = nullptr;
    bool shown_ = false;
    std::string lastReason_;
};
