/*
 * Turns a stills file and an armature export into SVG text. readStills fills a StillSet from JSON,
 * loadArmature registers the export with the services, and then stillSvg or sheetSvg poses a node
 * tree through stillNode, flattens it into a draw list and lets paintSvg write it with the set's
 * part files inlined. loadArmature has to run before either drawing function, which otherwise
 * finds no animation and fails. SVG files read on the way are cached for the life of the process.
 */
#include "tools/stills/still.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/armature.h"
#include "engine/file_utils.h"
#include "engine/render/draw_list.h"
#include "engine/services.h"
#include "tools/stills/svg_painter.h"

namespace stills {
namespace {

using nlohmann::json;

// A file that cannot be opened gives the same empty string as an empty file; the callers treat
// both as unusable input.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// %g drops trailing zeros, so a width of 180 is written as "180" and 1.5 as "1.5".
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string fixed(float v, int places) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", places, static_cast<double>(v));
    return buf;
}

// An SVG file's inside as one element drawn in (0,0)-(its viewBox size);
// `recolour` paints every fill and stroke in one colour (a silhouette).
PartSvg inlined(const std::string& path, const std::string& recolour = {}) {
    // The colour is part of the key, so the plain and the recoloured form of one file are kept
    // apart. The map has no lock and is never emptied: calls must come from one thread, and a file
    // changed during the run keeps its first content.
    static std::map<std::pair<std::string, std::string>, PartSvg> cache;
    const auto key = std::make_pair(path, recolour);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::string text = readText(path);
    PartSvg out;
    const auto open = text.find("<svg");
    const auto start = open == std::string::npos ? open : text.find('>', open);
    // The last closing tag counts, so svg elements nested in the file stay inside the body.
    const auto end = text.rfind("</svg>");
    std::smatch vb;
    static const std::regex viewBox("viewBox=\"([^\"]+)\"");
    // A failure is cached as well, as a PartSvg with an empty element; that emptiness is the sign
    // callers test for.
    if (start == std::string::npos || end == std::string::npos || end < start || !std::regex_search(text, vb, viewBox))
        return cache[key] = out;
    std::string body = text.substr(start + 1, end - start - 1);
    if (!recolour.empty()) {
        // Only hex colours match, so fill="none" stays and an open outline is not filled in.
        static const std::regex paint("(fill|stroke)=\"#[0-9A-Fa-f]{3,6}\"");
        static const std::regex opacity("opacity=\"[\\d.]+\"");
        body = std::regex_replace(body, paint, "$1=\"" + recolour + "\"");
        body = std::regex_replace(body, opacity, "");
    }
    // x y width height, split by spaces or commas
    std::istringstream words(std::regex_replace(vb[1].str(), std::regex(","), " "));
    // The origin is read over: "0 0 120 80" leaves "120" and "80". The words are kept as text so
    // that the element repeats the file's own numbers, while the floats go to the painter's
    // matrix.
    std::string skip, ws, hs;
    words >> skip >> skip >> ws >> hs;
    out.size = {std::strtof(ws.c_str(), nullptr), std::strtof(hs.c_str(), nullptr)};
    // Width and height equal to the viewBox give a scale of 1 and move the viewBox origin to
    // (0,0). Visible overflow keeps shapes that reach past the viewBox from being cut off.
    out.element = "<svg width=\"" + ws + "\" height=\"" + hs + "\" viewBox=\"" + vb[1].str() +
                  "\" overflow=\"visible\">" + body + "</svg>";
    return cache[key] = out;
}

// The returned function holds the set by reference, so the set must outlive it; folder and colour
// are copied in.
PictureSvg partsOf(const StillSet& set, const std::string& recolour) {
    const std::string folder = set.armature + "/";
    return [&set, folder, recolour](const std::string& picture) {
        // With the armature "cat", the texture "cat/head.png" is looked up as "head.png". An
        // unknown name gives an empty PartSvg, which paintSvg reports as an error.
        const std::string name = picture.rfind(folder, 0) == 0 ? picture.substr(folder.size()) : picture;
        auto it = set.parts.find(name);
        return it == set.parts.end() ? PartSvg{} : inlined(it->second, recolour);
    };
}

// Starts the tree at opacity 1 with a white tint, so only what the nodes set themselves shows in
// the result. The SVG is appended to `out`.
bool paintNode(const StillSet& set, const engine::Node* node, engine::Size design, const std::string& recolour,
               std::string& out, std::string& error) {
    engine::render::DrawList list;
    engine::render::appendTree(node, {}, 1, engine::Color3B::white(), list);
    return paintSvg(list, design, partsOf(set, recolour), out, error);
}

// Lenient on purpose of optional lists: a value that is no array gives an empty list, and entries
// that are no strings are dropped without an error.
std::vector<std::string> strings(const json& j) {
    std::vector<std::string> out;
    if (j.is_array())
        for (const json& s : j)
            if (s.is_string()) out.push_back(s.get<std::string>());
    return out;
}

}  // namespace

bool readStills(const std::string& path, StillSet& out, std::string& error) {
    // With exceptions turned off, malformed or empty text yields a discarded value, which is no
    // object and so fails the check below.
    const json j = json::parse(readText(path), nullptr, false);
    if (!j.is_object() || !j.value("armature", json()).is_string() || !j.value("export", json()).is_string()) {
        error = path + ": not a stills file (it names no armature and export file)";
        return false;
    }
    // The check above guarantees the two keys that are read with []. From here on a missing name
    // or animation, or a value of the wrong type, throws and becomes the error message; `out` may
    // then be partly filled.
    try {
        out.armature = j["armature"].get<std::string>();
        out.exportFile = j["export"].get<std::string>();
        if (const json& b = j.value("box", json()); b.is_array() && b.size() == 2)
            out.box = {b[0].get<float>(), b[1].get<float>()};
        // Needs a variable of its own: items() refers to the object it is called on, and a
        // temporary would be gone before the loop body runs.
        const json parts = j.value("parts", json::object());
        for (const auto& [name, svg] : parts.items()) out.parts[name] = svg.get<std::string>();
        out.animations = strings(j.value("animations", json()));
        for (const json& s : j.value("stills", json::array())) {
            Still still;
            still.name = s.at("name").get<std::string>();
            // A still that does not say where it is described is blamed on the stills file itself.
            still.where = s.value("where", path);
            still.animation = s.at("animation").get<std::string>();
            still.frame = s.value("frame", 0.0f);
            const json size = s.value("size", json::array({180, 180}));
            still.size = {size.at(0).get<float>(), size.at(1).get<float>()};
            still.zoom = s.value("zoom", 1.0f);
            const json offset = s.value("offset", json::array({0, 0}));
            still.offset = {offset.at(0).get<float>(), offset.at(1).get<float>()};
            still.rot = s.value("rot", 0.0f);
            // Missing or null leaves colour empty and clip unset, which stillSvg takes as the
            // parts' own colours and no rounded frame.
            if (s.value("colour", json()).is_string()) still.colour = s["colour"].get<std::string>();
            if (s.value("clip", json()).is_number()) still.clip = s["clip"].get<float>();
            still.under = strings(s.value("under", json()));
            still.over = strings(s.value("over", json()));
            still.cut = strings(s.value("cut", json()));
            out.stills.push_back(std::move(still));
        }
    } catch (const json::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    return true;
}

bool loadArmature(engine::Services& d, const StillSet& set, std::string& error) {
    const std::string text = readText(set.exportFile);
    if (text.empty()) {
        error = "cannot read " + set.exportFile;
        return false;
    }
    namespace fs = std::filesystem;
    // The root is two levels above the export file: "res/cat/cat.ExportJson" gives "res", which
    // fits the "cat/cat.ExportJson" form of the name registered next.
    d.fileUtils().setAssetRoot(fs::path(set.exportFile).parent_path().parent_path().string());
    d.armatures().addArmatureText(set.armature + "/" + set.armature + ".ExportJson", text);
    // Registration is judged by its outcome: the text counts as loaded only if an armature of the
    // set's name can be found afterwards.
    if (!d.armatures().data(set.armature)) {
        error = set.exportFile + " holds no armature '" + set.armature + "'";
        return false;
    }
    return true;
}

// Three levels: the root has the picture's size, the middle node sits at its centre and turns, and
// the armature hangs below with zoom and offset. The offset therefore swings round with the turn:
// (10, 0) with a rot of 90 ends 10 below the centre. The animation must be chosen by play before
// seek picks a frame in it.
engine::Ptr<engine::Node> stillNode(engine::Services& services, const StillSet& set, const Still& still) {
    auto root = engine::Node::create();
    root->setContentSize(still.size);
    // turned about the picture's centre, as a whole
    auto turn = engine::Node::create();
    turn->setPosition(still.size.width / 2, still.size.height / 2);
    turn->setRotation(still.rot);
    root->addChild(turn);
    auto cat = engine::Armature::create(services, set.armature);
    cat->play(still.animation);
    cat->seek(still.frame);
    cat->setScale(still.zoom);
    cat->setPosition(still.offset);
    turn->addChild(cat);
    return root;
}

bool stillSvg(engine::Services& services, const StillSet& set, const Still& still, bool catOnly, std::string& out,
              std::string& error) {
    auto fail = [&](const std::string& what) {
        error = still.where + ": " + still.name + ": " + what;
        return false;
    };
    const auto* data = services.armatures().data(set.armature).get();
    if (!data || !data->animation(still.animation)) return fail("no animation '" + still.animation + "'");
    const std::string w = num(still.size.width), h = num(still.size.height);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
                      "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    // An empty list gives an empty string and counts as success; nullopt means that some file
    // could not be read as SVG.
    auto layers = [&](const std::vector<std::string>& files,
                      const std::string& recolour) -> std::optional<std::string> {
        std::string s;
        for (const std::string& f : files) {
            const PartSvg layer = inlined(f, recolour);
            if (layer.element.empty()) return std::nullopt;
            s += layer.element;
        }
        return s;
    };
    const bool cuts = !catOnly && !still.cut.empty();
    if (cuts) {
        // Holes through the whole picture: what a tint cannot darken (the
        // diary shows its hidden picture tinted black).
        const auto holes = layers(still.cut, "#000000");
        if (!holes) return fail("a cut is not an SVG");
        // In a mask white shows and black hides, so the white rectangle keeps the whole picture
        // and the black shapes punch the holes. The group opened here spans all the layers that
        // follow and is closed after the last of them.
        svg += "<mask id=\"cut\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h +
               "\"><rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#FFFFFF\"/>" + *holes +
               "</mask><g mask=\"url(#cut)\">\n";
    }
    // SVG paints in document order, so the layers under the cat must be written before it and
    // those over it after.
    if (!catOnly) {
        const auto under = layers(still.under, {});
        if (!under) return fail("a layer under the cat is not an SVG");
        if (!under->empty()) svg += *under + "\n";
    }
    std::string cat;
    auto node = stillNode(services, set, still);
    // The painter's message is read before `error` is overwritten, so it ends up behind the
    // still's source and name.
    if (!paintNode(set, node.get(), still.size, catOnly ? std::string() : still.colour, cat, error)) return fail(error);
    if (!catOnly && still.clip) {
        // props that run off the picture keep to its rounded frame
        static const std::regex notWord("\\W");
        // The id is the name without its extension, other than word characters replaced:
        // "z-Hoop.png" becomes "z_Hoop-clip". A name without a dot is used whole.
        const std::string stem = still.name.substr(0, still.name.rfind('.'));
        const std::string id = std::regex_replace(stem, notWord, "_") + "-clip";
        svg += "<clipPath id=\"" + id + "\"><rect width=\"" + w + "\" height=\"" + h + "\" rx=\"" + num(*still.clip) +
               "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n" + cat + "</g>\n";
    } else {
        svg += "<g>\n" + cat + "</g>\n";
    }
    if (!catOnly) {
        const auto over = layers(still.over, {});
        if (!over) return fail("a layer over the cat is not an SVG");
        if (!over->empty()) svg += *over + "\n";
    }
    // Must hang on the same condition as the mask group, or the tags no longer pair up.
    if (cuts) svg += "</g>\n";
    out = svg + "</svg>\n";
    return true;
}

bool sheetSvg(engine::Services& services, const StillSet& set, const std::string& animation, int count, float zoom,
              std::string& out, std::string& error) {
    const auto* data = services.armatures().data(set.armature).get();
    const engine::anim::AnimationData* a = data ? data->animation(animation) : nullptr;
    if (!a) {
        error = set.armature + " has no animation '" + animation + "'";
        return false;
    }
    // A count of 0 would make cols 0 and divide by it on the way to rows.
    if (count < 1) count = 1;
    const float cw = set.box.width * zoom, ch = set.box.height * zoom, pad = 8, label = 16;
    // At most six cells in a row, rows rounded up: 14 frames give (14 + 5) / 6 = 3 rows.
    const int cols = std::min(count, 6), rows = (count + cols - 1) / cols;
    const float width = static_cast<float>(cols) * (cw + pad) + pad;
    // The 22 is room for the heading. With a 100 by 100 box, zoom 1.5 and 12 frames, the cells are
    // 150 wide and high and the sheet 6 * 158 + 8 = 956 by 2 * 174 + 8 + 22 = 378.
    const float height = static_cast<float>(rows) * (ch + pad + label) + pad + 22;
    char head[512];
    std::snprintf(
        head, sizeof head,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\">\n"
        "<rect width=\"100%%\" height=\"100%%\" fill=\"#FFF3DC\"/>\n"
        "<text x=\"%g\" y=\"17\" font-family=\"MotoyaLMaru, sans-serif\" font-size=\"14\" fill=\"#5B4636\">"
        "%s  %g frames at %g fps, %s</text>\n",
        static_cast<double>(width), static_cast<double>(height), static_cast<double>(width),
        static_cast<double>(height), static_cast<double>(pad), a->name.c_str(), static_cast<double>(a->duration),
        static_cast<double>(a->frameRate), a->loop ? "loops" : "once");
    std::string svg = head;
    for (int i = 0; i < count; ++i) {
        // A loop leaves out its end, which is where it starts again: 12 cells over 60 frames show
        // 0, 5 up to 55. An animation that plays once includes its last frame: 4 cells show 0, 20,
        // 40 and 60. The max avoids a division by zero for a single cell.
        const float frame = a->loop ? a->duration * static_cast<float>(i) / static_cast<float>(count)
                                    : a->duration * static_cast<float>(i) / static_cast<float>(std::max(1, count - 1));
        const float x = pad + static_cast<float>(i % cols) * (cw + pad);
        const float y = 22 + pad + static_cast<float>(i / cols) * (ch + pad + label);
        // Fields not set here keep their defaults, so the armature stands centred and unturned.
        Still cell;
        cell.animation = animation;
        cell.frame = frame;
        cell.size = {cw, ch};
        cell.zoom = zoom;
        auto node = stillNode(services, set, cell);
        std::string parts;
        if (!paintNode(set, node.get(), cell.size, {}, parts, error)) return false;
        svg += "<rect x=\"" + fixed(x, 1) + "\" y=\"" + fixed(y, 1) + "\" width=\"" + fixed(cw, 1) + "\" height=\"" +
               fixed(ch, 1) + "\" fill=\"#FFFFFF\" stroke=\"#D9A877\" stroke-width=\"1\"/>\n";
        // The parts were painted relative to the cell's own top-left corner, so one translation
        // places them all in the sheet.
        svg += "<g transform=\"translate(" + fixed(x, 1) + " " + fixed(y, 1) + ")\">\n" + parts + "</g>\n";
        svg += "<text x=\"" + fixed(x + 3, 1) + "\" y=\"" + fixed(y + ch + 13, 1) +
               "\" font-family=\"MotoyaLMaru, sans-serif\" font-size=\"11\" fill=\"#5B4636\">frame " + fixed(frame, 1) +
               "</text>\n";
    }
    out = svg + "</svg>\n";
    return true;
}

}  // namespace stills
