#pragma once
// The observation diary (zukan): its page, its entry, which view is open
// and the pictures it shows. The room owns one.
#include <array>

#include "engine/node.h"
#include "engine/sprite.h"

class Diary {
public:
    int zukanPage = 0;
    int zukanIndex = 0;
    bool isZukanMini = false;
    bool isZukanBig = false;

    // Pictures of the page's four slots, their twelve medals, the detail
    // picture.
    std::array<engine::Ptr<engine::Sprite>, 4> zukanCharaMini{};
    std::array<engine::Ptr<engine::Sprite>, 12> zukanMedal{};
    engine::Ptr<engine::Sprite> zukanCharaBig;
};
