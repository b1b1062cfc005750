/*
 * Builds the JSON text of an armature export in memory, growing the bone list and the key tracks
 * side by side in one loop, then wrapping both around a single looping animation.
 */
#pragma once
// A made-up armature of the size of a rich cat: 30 bones in a tree, 40
// displays (ten bones can swap between two), every bone turning and moving
// on keys with mixed tweens.
#include <string>

namespace bench {

// Both strings go into the JSON unescaped, so they must hold no quotes or backslashes.
inline std::string richRig(const std::string& name, const std::string& animation = "walk") {
    std::string bones, tracks;
    for (int i = 0; i < 30; ++i) {
        const std::string n = "b" + std::to_string(i);
        // Parents follow binary heap order: bones 1 and 2 hang from 0, bone 29 from 14. A parent
        // is thus listed before its children.
        const std::string parent = i == 0 ? "" : "b" + std::to_string((i - 1) / 2);
        std::string displays = R"({"picture": ")" + n + R"(.png", "width": 20, "height": 12, "pivot_x": 0.2})";
        // True for i = 0, 3, ... 27, which adds ten displays to the thirty.
        if (i % 3 == 0) displays += R"(, {"picture": ")" + n + R"(b.png", "width": 20, "height": 6})";
        bones += std::string(i ? "," : "") + R"({"name": ")" + n + R"(", "parent": ")" + parent +
                 R"(", "x": 8, "y": 3, "z": )" + std::to_string(i % 5) + R"(, "displays": [)" + displays + "]}";
        // Each track's value at frame 24 equals its value at frame 0, so the loop closes without a
        // jump.
        tracks += std::string(i ? "," : "") + "\"" + n + R"(": {
            "rotation": [{"frame": 0, "value": -10, "tween": "ease_in_out"}, {"frame": 12, "value": 10, "tween": [0.3, 0, 0.7, 1]},
                         {"frame": 24, "value": -10}],
            "x": [{"frame": 0, "value": 8}, {"frame": 6, "value": 9, "tween": "ease_out"}, {"frame": 18, "value": 7}, {"frame": 24, "value": 8}],
            "scale_y": [{"frame": 0, "value": 1}, {"frame": 12, "value": 1.1}, {"frame": 24, "value": 1}],
            "display": [{"frame": 0, "value": 0}, {"frame": 20, "value": 1}, {"frame": 22, "value": 0}]})";
    }
    return R"({"format": "mofutama-armature", "version": 1, "armature_data": [{"name": ")" + name + R"(", "bones": [)" +
           bones + R"(]}], "animation_data": [{"name": ")" + name + R"(", "mov_data": [{"name": ")" + animation +
           R"(", "frame_rate": 24, "duration": 24, "loop": true, "bones": {)" + tracks + "}}]}]}";
}

}  // namespace bench
