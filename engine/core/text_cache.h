#pragma once
// Text pictures kept for reuse by a renderer. A picture is the text rasterised white at one
// pixel size in one font and alignment; the renderer tints it with the vertex colour, so the
// label's colour and opacity are not part of the key and a fading label keeps its picture.
//
// The backend makes and frees the pictures (an SDL_Texture, a GL texture name: its handle is
// opaque here). The cache keeps them within a byte budget, letting the least recently used go
// first, and lets go of pictures not drawn for a while.
//
//   TextCache cache(
//       [&](const TextKey& key, TextPicture& out) { return rasterise(key, out); },
//       [&](const TextPicture& picture) { destroy(picture.texture); });
//   if (const TextPicture* p = cache.get({text, font, pixelSize, alignment})) draw(*p);
//   cache.endFrame();   // once a frame
//
// One thread: the renderer's.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

namespace engine {

/// What a text picture is made of.
struct TextKey {
    std::string text;
    std::string font;  ///< resolved path of the font file; empty for the default font
    int pixelSize = 0;
    int alignment = 1;  ///< of the lines: 0 left, 1 centre, 2 right
};

/// A picture the backend made: its texture (the backend's handle) and size in pixels.
struct TextPicture {
    std::uintptr_t texture = 0;
    int width = 0, height = 0;
    /// Drawn with a stand-in font while the asked-for one is not ready yet (a browser still
    /// loading it): the renderer makes it again once the font is ready.
    bool provisional = false;
    std::size_t bytes() const { return std::size_t(width) * std::size_t(height) * 4; }
};

class TextCache {
  public:
    /// Rasterises `key` into `out`; false when there is nothing to draw or it failed.
    using Make = std::function<bool(const TextKey& key, TextPicture& out)>;
    /// Destroys a picture's texture.
    using Free = std::function<void(const TextPicture& picture)>;

    struct Limits {
        std::size_t byteBudget = std::size_t(24) << 20;  ///< RGBA bytes of all pictures kept
        uint64_t keepFrames = 180;                       ///< pictures unused this long go
    };

    TextCache(Make make, Free free) : TextCache(std::move(make), std::move(free), Limits{}) {}
    TextCache(Make make, Free free, Limits limits);
    /// Frees every picture.
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The picture of `key`: the kept one, or a new one (null when making it fails). A new
    /// picture may push the least recently used ones out to stay within the budget; the one
    /// returned stays, even alone over the budget. Valid until the next get, erase or clear.
    const TextPicture* get(const TextKey& key);
    /// Frees and forgets the picture of `key` (to make it again), if kept.
    void erase(const TextKey& key);
    /// Counts a frame; every 30 frames, pictures not used for `keepFrames` are freed.
    void endFrame();
    /// Frees every picture.
    void clear();
    /// Forgets every picture without freeing it: the device that held them lost them.
    void forget();

    std::size_t size() const { return order_.size(); }
    std::size_t bytes() const { return bytes_; }
    const Limits& limits() const { return limits_; }

    /// Counters: pictures found, made, and let go (for the budget or unused).
    struct Stats {
        uint64_t hits = 0;
        uint64_t made = 0;
        uint64_t evicted = 0;
    };
    const Stats& stats() const { return stats_; }

  private:
    struct Entry {
        std::string key;
        TextPicture picture;
        uint64_t lastUsed = 0;
    };
    using Order = std::list<Entry>;  // most recently used first

    static std::string flatKey(const TextKey& key);
    void drop(Order::iterator it);

    Make make_;
    Free free_;
    Limits limits_;
    Order order_;
    std::unordered_map<std::string, Order::iterator> index_;
    std::size_t bytes_ = 0;
    uint64_t frame_ = 0;
    Stats stats_;
};

}  // namespace engine
