/*
 * Ties a node to a texture and queues it as one textured quad. Both setTexture() methods reset the
 * shown part to the whole picture and the content size to match, so setTextureRect() has to come
 * after them. draw() reads that state and adds mirroring through the transform, leaving the source
 * rectangle as it is.
 */
#include "engine/core/sprite.h"

#include "engine/core/render_queue.h"

namespace engine {

Sprite* Sprite::create(const std::string& path) {
    return createAutoreleased<Sprite>(path);
}
Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    if (!s->initWithTexture(texture)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Sprite::init() {
    return initWithTexture(nullptr);
}

bool Sprite::init(const std::string& path) {
    setAnchorPoint({0.5f, 0.5f});
    setTexture(path);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    setAnchorPoint({0.5f, 0.5f});
    setTexture(texture);
    return true;
}

void Sprite::setTexture(const std::string& path) {
    // Stored before the lookup, so the path stays readable when there is no provider or it returns
    // nothing.
    picturePath_ = path;
    TextureProvider* provider = TextureProvider::current();
    Texture* texture = provider && !path.empty() ? provider->textureForPath(path) : nullptr;
    texture_ = texture;
    Size size = texture ? texture->contentSize() : Size();
    textureRect_ = Rect(0, 0, size.width, size.height);
    setContentSize(size);
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    picturePath_ = texture ? texture->path() : std::string();
    Size size = texture ? texture->contentSize() : Size();
    textureRect_ = Rect(0, 0, size.width, size.height);
    setContentSize(size);
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
    if (!texture_) return;
    Rect src = textureRect_;
    AffineTransform t = toWorld;
    Size size = getContentSize();
    if (flippedX_ || flippedY_) {
        // Mirrors in node space within the sprite's own box: x becomes width - x, so at width 100
        // a point at 30 lands on 70. Without the shift the picture would fall on the other side of
        // the node's origin.
        AffineTransform flip;
        flip.a = flippedX_ ? -1.f : 1.f;
        flip.d = flippedY_ ? -1.f : 1.f;
        flip.tx = flippedX_ ? size.width : 0.f;
        flip.ty = flippedY_ ? size.height : 0.f;
        t = toWorld * flip;
    }
    const Color3B& c = getColor();
    queue.addTexture(texture_.get(), src, size, t, {c.r, c.g, c.b, opacity});
}

}  // namespace engine
