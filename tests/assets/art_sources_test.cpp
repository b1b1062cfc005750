// The picture sources agree with the manifest the layouts rely on, and every
// picture the game names has a source to be rendered from.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

const fs::path kRepo = MOFUTAMA_SOURCE_DIR;

// An unopenable file yields an empty string: a drawing then keeps zero sizes and fails the width
// check, while parsing the manifest throws.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Source {
    fs::path file;
    float width = 0, height = 0;  // of the <svg> element
    float viewW = 0, viewH = 0;   // of its viewBox, from 0 0
};

// Picture name -> its source: assets/art/<group>/<rel>.svg is <rel>.png.
std::map<std::string, Source> artSources() {
    std::map<std::string, Source> out;
    // [^>]* also crosses line breaks, so a tag spread over several lines matches whole. Only the
    // first tag is searched, which keeps the widths of inner shapes out.
    static const std::regex svgTag(R"(<svg\b[^>]*>)");
    static const std::regex attr(R"re(\b(width|height|viewBox)="([^"]*)")re");
    for (const auto& e : fs::recursive_directory_iterator(kRepo / "assets" / "art")) {
        if (!e.is_regular_file() || e.path().extension() != ".svg") continue;
        const fs::path rel = fs::relative(e.path(), kRepo / "assets" / "art");
        fs::path name;
        // Starting at the second component drops the group folder: ui/a/b.svg becomes a/b.png.
        for (auto it = std::next(rel.begin()); it != rel.end(); ++it) name /= *it;
        name.replace_extension(".png");
        Source s{e.path()};
        const std::string text = readFile(e.path());
        std::smatch tag;
        if (std::regex_search(text, tag, svgTag)) {
            const std::string t = tag.str();
            for (std::sregex_iterator it(t.begin(), t.end(), attr), end; it != end; ++it) {
                const std::string key = (*it)[1], value = (*it)[2];
                // std::stof stops at the first character that is not part of the number, so "64px"
                // gives 64, but it throws when no number leads.
                if (key == "width") s.width = std::stof(value);
                if (key == "height") s.height = std::stof(value);
                if (key == "viewBox") {
                    float x = -1, y = -1;
                    std::istringstream(value) >> x >> y >> s.viewW >> s.viewH;
                    // -1 can't equal a positive width, so a viewBox of "10 0 64 64" fails the size
                    // test.
                    if (x != 0 || y != 0) s.viewW = s.viewH = -1;
                }
            }
        }
        out[name.generic_string()] = s;
    }
    return out;
}

// Drawn with the cat (its armature parts, its diary pictures, its story
// pictures): the cat's artists add these; until they do the game draws
// their placeholders.
bool isCatsOwnPicture(const std::string& name) {
    static const std::regex diaryPicture("^z[A-Z].*\\.png$");
    return name.find('/') != std::string::npos || std::regex_match(name, diaryPicture) || name == "zukanBlack.png" ||
           name == "catKaiten.png" || name == "op_cat1.png" || name == "konyan_ed.png";
}

// Every "….png" written in the game's code, literals anywhere included.
std::set<std::string> picturesNamedInTheCode() {
    std::set<std::string> out;
    // The match runs from quote to quote, so "item%d.png" is not collected, as % is outside the
    // class.
    static const std::regex literal(R"re("([A-Za-z][A-Za-z0-9_@./-]*\.png)")re");
    for (const char* dir : {"app", "scenes", "room", "sprites", "platform"})
        for (const auto& e : fs::recursive_directory_iterator(kRepo / dir)) {
            const auto ext = e.path().extension();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string text = readFile(e.path());
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) out.insert((*it)[1]);
        }
    return out;
}

}  // namespace

TEST(ArtSources, EverySourceIsItsPicturesNominalSize) {
    const auto manifest = nlohmann::json::parse(readFile(kRepo / "assets" / "manifest.json"));
    const auto& images = manifest.at("images");
    const auto sources = artSources();
    ASSERT_FALSE(sources.empty());
    for (const auto& [name, s] : sources) {
        SCOPED_TRACE(s.file.string());
        EXPECT_GT(s.width, 0);
        EXPECT_EQ(s.width, s.viewW) << "the viewBox is the picture's size";
        EXPECT_EQ(s.height, s.viewH) << "the viewBox is the picture's size";
        if (name.find('/') != std::string::npos) continue;  // armature parts: sized by their export file
        // images is const, and operator[] on a const json is undefined for a missing key, so this
        // must leave the test before the lookups below.
        ASSERT_TRUE(images.contains(name)) << name << " has a source but no manifest entry";
        EXPECT_EQ(s.width, images[name]["w"].get<float>()) << name;
        EXPECT_EQ(s.height, images[name]["h"].get<float>()) << name;
    }
    for (auto it = images.begin(); it != images.end(); ++it) {
        if (isCatsOwnPicture(it.key())) continue;
        EXPECT_TRUE(sources.count(it.key())) << it.key() << " has no source under assets/art";
    }
}

TEST(ArtSources, EveryPictureTheCodeNamesHasASource) {
    const auto sources = artSources();
    const auto named = picturesNamedInTheCode();
    // Without a floor, a scan that found nothing would pass the loop unchecked.
    ASSERT_GT(named.size(), 50u) << "the scan found the code's pictures";
    for (const std::string& name : named) {
        // This picture's drawing lies outside the folder artSources() walks, so only its existence
        // is checked.
        if (name == "windowIcon.png") {
            EXPECT_TRUE(fs::is_regular_file(kRepo / "assets" / "icon" / "mofutama.svg"));
            continue;
        }
        if (isCatsOwnPicture(name) && !sources.count(name)) continue;
        EXPECT_TRUE(sources.count(name)) << name << " is named in the code but has no source under assets/art";
    }
}
