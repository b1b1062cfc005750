#pragma once
// The pictures composed from an armature's parts (the diary's, the
// silhouette, the story's) and its contact sheets, posed by the game's own
// armature player and drawn from its draw list (svg_painter.h). What to
// compose comes from the stills file the export step writes beside the
// export file (scripts/armature.py), its sources already checked there.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"

namespace stills {

struct Still {
    std::string name;   // the picture's file name, "zHoop.png"
    std::string where;  // the source file it is described in, for errors
    std::string animation;
    float frame = 0;
    engine::Size size{180, 180};
    float zoom = 1;
    engine::Vec2 offset;                        // of the armature's centre from the picture's, y up
    float rot = 0;                              // degrees clockwise, about the picture's centre
    std::string colour;                         // "#rrggbb": every shape of the cat in that colour
    std::optional<float> clip;                  // corner radius of the rounded frame the cat is cut to
    std::vector<std::string> under, over, cut;  // SVG files
};

struct StillSet {
    std::string armature;
    std::string exportFile;
    engine::Size box{100, 100};
    std::map<std::string, std::string> parts;  // picture name in the export file -> its SVG
    std::vector<std::string> animations;       // in the sources' order
    std::vector<Still> stills;
};

// False, with `error`, for a file that is not a stills file.
bool readStills(const std::string& path, StillSet& out, std::string& error);

// Registers the set's export file with the armatures of `services`, its parts
// found under the export file's asset folder when they are rendered.
bool loadArmature(engine::Services& services, const StillSet& set, std::string& error);

// The still as the game would show it: a node `still.size` big holding the
// armature at the still's frame, zoom, offset and turn.
engine::Ptr<engine::Node> stillNode(engine::Services& services, const StillSet& set, const Still& still);

// The still as one SVG document. `catOnly` leaves out the backdrops, the
// overlays, the cuts, the clip and the colour: the pose alone.
bool stillSvg(engine::Services& services, const StillSet& set, const Still& still, bool catOnly, std::string& out,
              std::string& error);

// `count` evenly spaced frames of an animation side by side, each cell the
// armature's box at `zoom`, with the frame numbers.
bool sheetSvg(engine::Services& services, const StillSet& set, const std::string& animation, int count, float zoom,
              std::string& out, std::string& error);

}  // namespace stills
