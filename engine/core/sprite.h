#pragma once
// A node that shows a picture. Its content size is the picture's size; a missing picture
// gives an empty sprite of size 0 (logged once by the texture provider).

#include <string>

#include "engine/core/node.h"
#include "engine/core/texture.h"

namespace engine {

class Sprite : public Node {
  public:
    /// A sprite showing the picture at `path` (looked up through the texture provider).
    static Sprite* create(const std::string& path);
    /// A sprite showing `texture` (may be null: an empty sprite).
    static Sprite* createWithTexture(Texture* texture);
    /// An empty sprite.
    static Sprite* create();

    bool init() override;
    bool init(const std::string& path);
    bool initWithTexture(Texture* texture);

    /// Replaces the picture; the content size follows the new picture.
    void setTexture(const std::string& path);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    /// The path the picture was asked for (even when it was missing).
    const std::string& getPicturePath() const { return picturePath_; }
    /// Part of the texture shown, in pixels (origin top left). Defaults to the whole picture.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;
    const char* typeName() const override { return "sprite"; }

  public:
    Sprite() = default;

  protected:
  private:
    RefPtr<Texture> texture_;
    std::string picturePath_;
    Rect textureRect_;
    bool flippedX_ = false, flippedY_ = false;
};

}  // namespace engine
