#pragma once
// Small helpers the room's concerns share.
#include <string>

#include "engine/label.h"
#include "engine/node.h"

namespace room {

// Sets the text of the child label with `tag`, if there is one.
inline void setLabelText(engine::Node* parent, int tag, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(parent->getChildByTag(tag))) label->setString(text);
}

inline bool hasChildWithTag(const engine::Node* parent, int tag) { return parent->getChildByTag(tag) != nullptr; }

}  // namespace room
