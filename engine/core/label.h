#pragma once
// A line (or a few lines) of text. Its content size comes from a text measurer: the desktop
// installs one that measures with the real font; without it an estimate from the font size is
// used, so headless runs get stable boxes.

#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/core/render_queue.h"

namespace engine {

class Label : public Node {
  public:
    /// Measures `text` set in `style`; returns its size in design units.
    using Measurer = std::function<Size(const std::string& text, const TextStyle& style)>;

    /// A label with the default font.
    static Label* create(const std::string& text, float fontSize);
    /// A label with the font at `fontFile` (a resolved path; empty for the default font).
    static Label* createWithFont(const std::string& text, const std::string& fontFile,
                                 float fontSize);
    bool init(const std::string& text, const std::string& fontFile, float fontSize);
    using Node::init;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& color) { style_.color = color; }
    const Color4B& getTextColor() const { return style_.color; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }
    /// 0 left, 1 centre, 2 right.
    void setAlignment(int alignment) { style_.alignment = alignment; }
    const TextStyle& getStyle() const { return style_; }

    void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;
    const char* typeName() const override { return "text"; }

    /// Installs the measurer used by every label (empty: the estimate). Returns the previous.
    static Measurer setMeasurer(Measurer measurer);
    /// The measurer in use (empty: the estimate).
    static const Measurer& measurer();
    /// The size of `text` in `style` with the current measurer.
    static Size measure(const std::string& text, const TextStyle& style);

  public:
    Label() = default;

  protected:
  private:
    void remeasure();
    std::string text_;
    TextStyle style_;
};

}  // namespace engine
