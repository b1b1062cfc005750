#pragma once
#include <string>

#include "engine/node.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// A rim drawn around every glyph; width in design units, 0 for none.
struct TextOutline {
    Color3B color;
    int width = 0;
    bool operator==(const TextOutline&) const = default;
};

class Label : public Node {
public:
    Label();
    static Ptr<Label> createWithSystemFont(const std::string& text, const std::string& font, float size);
    static Ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float size);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& fontName() const { return font_; }
    float fontSize() const { return fontSize_; }
    bool isTrueType() const { return trueType_; }
    void setAlignment(TextAlign a) { align_ = a; }
    TextAlign alignment() const { return align_; }
    void setTextColor(Color3B c) { setColor(c); }
    // The label's own outline, kept whatever its colour.
    void enableOutline(Color3B c, int width) { own_ = TextOutline{c, width}; }
    // The outline drawn: the label's own, else, for light text, the rim set
    // for light text (so it reads on any ground); none for dark text.
    TextOutline outline() const;
    // The rim of light text, once for every label (none until set).
    static void setLightTextOutline(TextOutline rim);
    static TextOutline lightTextOutline();
    // Light enough to want the rim: white and the pale tints.
    static bool isLight(Color3B c);
    const char* kind() const override { return "label"; }
    void describe(nlohmann::json& out) const override;
    void emit(render::DrawList& out, const render::DrawState& state) const override;

private:
    void measure();
    std::string text_, font_;
    float fontSize_ = 12;
    bool trueType_ = false;
    TextAlign align_ = TextAlign::Center;
    TextOutline own_;
};

}  // namespace engine
