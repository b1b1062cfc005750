#pragma once
#include <string>

#include "engine/node.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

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
    void enableOutline(Color3B c, int width) {
        outlineColor_ = c;
        outlineWidth_ = width;
    }
    int outlineWidth() const { return outlineWidth_; }
    Color3B outlineColor() const { return outlineColor_; }
    const char* kind() const override { return "label"; }
    void describe(nlohmann::json& out) const override;
    void emit(render::DrawList& out, const render::DrawState& state) const override;

private:
    void measure();
    std::string text_, font_;
    float fontSize_ = 12;
    bool trueType_ = false;
    TextAlign align_ = TextAlign::Center;
    Color3B outlineColor_;
    int outlineWidth_ = 0;
};

}  // namespace engine
