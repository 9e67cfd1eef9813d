#pragma once
// A full-screen node that scenes and popups are built on. Its position places its bottom-left
// corner; scaling and rotation turn about its centre.

#include "engine/core/node.h"

namespace engine {

class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
    const char* typeName() const override { return "layer"; }

  public:
    Layer() = default;

  protected:
};

/// A layer filled with one colour.
class LayerColor : public Layer {
  public:
    static LayerColor* create(const Color4B& color);
    bool init(const Color4B& color);
    using Layer::init;
    void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;
    const char* typeName() const override { return "layercolor"; }

  public:
    LayerColor() = default;

  protected:
};

}  // namespace engine
