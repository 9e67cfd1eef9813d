/*
 * Sets up nodes sized to the director's visible area, and a coloured variant that queues one
 * rectangle over its whole content size.
 */
#include "engine/core/layer.h"

#include "engine/core/director.h"
#include "engine/core/render_queue.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleased<LayerColor>(color);
}

bool LayerColor::init(const Color4B& color) {
    if (!Layer::init()) return false;
    // The colour is split: red, green and blue are stored as the node's colour and alpha as its
    // opacity, so draw() takes its alpha from the opacity argument.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
    const Color3B& c = getColor();
    queue.addColorRect(Rect(0, 0, getContentSize().width, getContentSize().height), toWorld,
                       {c.r, c.g, c.b, opacity});
}

}  // namespace engine
