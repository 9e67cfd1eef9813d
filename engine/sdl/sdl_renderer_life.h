#pragma once
// Inside SdlRenderer (its sources only): the record a renderer shares with the textures it
// uploaded.

#include <cstdint>

struct SDL_Texture;

namespace engine {

class SdlRenderer;

namespace detail {
// Shared between a renderer and the textures it uploaded. The renderer clears `owner` before
// it destroys its SDL_Renderer (which frees every SDL_Texture made with it), so a texture that
// outlives its renderer knows not to touch what it kept.
struct SdlRendererLife {
    SdlRenderer* owner = nullptr;
    void (*textureGoing)(SdlRenderer*, SDL_Texture*) = nullptr;
    uint64_t generation = 0;  // counts the times the renderer lost its textures
};
}  // namespace detail

}  // namespace engine
