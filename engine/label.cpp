/*
 * Builds text nodes, estimates their size from the text alone and decides which outline they get.
 * Both factories go through setString, which stores the text and has measure fill the content
 * size. The rim for light text is one value shared by all labels and read at each outline call, so
 * changing it also affects labels that already exist.
 */
#include "engine/label.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {
namespace {
TextOutline lightRim;
}  // namespace

void Label::setLightTextOutline(TextOutline rim) { lightRim = rim; }
TextOutline Label::lightTextOutline() { return lightRim; }

// The weights add up to 1000, so the limit is a brightness of 170 out of 255 in whole numbers.
// Yellow (255, 255, 0) gives 225930 and is light; pure green gives 149685 and is not.
bool Label::isLight(Color3B c) { return 299 * c.r + 587 * c.g + 114 * c.b >= 170 * 1000; }

TextOutline Label::outline() const {
    if (own_.width > 0) return own_;
    return isLight(color_) && lightRim.width > 0 ? lightRim : TextOutline{};
}

Label::Label() { anchor_ = {0.5f, 0.5f}; }

Ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font, float size) {
    auto l = std::make_shared<Label>();
    l->font_ = font;
    l->fontSize_ = size;
    l->setString(text);
    return l;
}

Ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float size) {
    auto l = createWithSystemFont(text, fontFile, size);
    l->trueType_ = true;
    return l;
}

void Label::setString(const std::string& text) {
    // The width test lets a new label with empty text through to measure, which still gives it the
    // height of one line, 24 at font size 20.
    if (text == text_ && contentSize_.width > 0) return;
    text_ = text;
    measure();
}

// Without a font at hand the size is an estimate: narrow Latin, square CJK.
void Label::measure() {
    float widest = 0, line = 0;
    int lines = 1;
    for (std::size_t i = 0; i < text_.size();) {
        const auto c = static_cast<unsigned char>(text_[i]);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            ++i;
            continue;
        }
        // The lead byte of a UTF-8 character gives its length. At font size 20, "ab" comes out 22
        // wide and one three-byte character 20.
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        line += fontSize_ * (len >= 3 ? 1.0f : 0.55f);
        i += len;
    }
    widest = std::max(widest, line);
    contentSize_ = {widest, static_cast<float>(lines) * fontSize_ * 1.2f};
}

void Label::describe(nlohmann::json& out) const {
    Node::describe(out);
    out["text"] = text_;
    out["font"] = font_;
    out["fontSize"] = fontSize_;
    out["align"] = align_ == TextAlign::Left ? "left" : align_ == TextAlign::Right ? "right" : "center";
    const TextOutline o = outline();
    out["outline"] = o.width > 0 ? nlohmann::json{{"color", {o.color.r, o.color.g, o.color.b}}, {"width", o.width}}
                                 : nlohmann::json(nullptr);
}

}  // namespace engine
