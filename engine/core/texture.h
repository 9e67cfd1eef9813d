#pragma once
// A picture known to the engine: its pixel size and, once decoded, its RGBA pixels.
//
// Textures are shared through a TextureProvider (the texture cache of engine/assets). A sprite
// retains its texture, so a picture still shown stays alive after the cache lets go of it.
// A headless run that never draws only needs the size, which a provider can read from the file
// header; pixels are decoded on first use by a renderer (see ensurePixels).
//
// Each picture is held once. A renderer that keeps a copy of its own (an SDL texture) lets go
// of the decoded pixels once it has uploaded them, when the texture can decode them again
// (it has a loader: the picture's file); should the renderer lose its copy, it asks for the
// pixels again. A texture made from pixels alone keeps them: they are its only copy. A renderer
// without a copy of its own (the headless software renderer) draws from the pixels directly.
//
// Decoding can run ahead on another thread (startDecoding): the loader runs there, and the
// main thread takes the result at ensurePixels, waiting for it if it is not done yet (or
// running the decode itself if no worker has started it). Failures
// are logged by the main thread when it takes the result, so the log reads the same whichever
// thread decoded. Everything else about a texture belongs to the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

/// Per-backend data a renderer attaches to a texture (for example its GPU texture).
class TextureBackendData {
  public:
    virtual ~TextureBackendData() = default;
};

/// What a decode gives: RGBA pixels, or the reason there are none.
struct DecodedPixels {
    bool ok = false;
    std::vector<uint8_t> rgba;
    bool opaque = false;  ///< every alpha is 255
    std::string error;
};

/// One decode, run once by whichever thread claims it first: a worker of a DecodeRunner, or
/// the main thread when it needs the pixels before any worker got to the job. A job that
/// throws gives a failed result saying why (no exception crosses threads).
class DecodeJob {
  public:
    explicit DecodeJob(std::function<DecodedPixels()> work);
    DecodeJob(const DecodeJob&) = delete;
    DecodeJob& operator=(const DecodeJob&) = delete;
    /// Runs the work on this thread unless another claimed it. True when it ran here.
    bool runIfUnclaimed();
    /// The result (to be taken once, by the job's owner).
    std::future<DecodedPixels> result() { return promise_.get_future(); }

  private:
    std::atomic<bool> claimed_{false};
    std::function<DecodedPixels()> work_;  // touched only by the thread that claimed the job
    std::promise<DecodedPixels> promise_;
};

/// Runs decodes somewhere else (a pool of worker threads). A job must not touch the texture.
class DecodeRunner {
  public:
    virtual ~DecodeRunner() = default;
    virtual void submit(std::shared_ptr<DecodeJob> job) = 0;
};

class Texture : public Ref {
  public:
    /// Loads pixels on demand: fills `rgba` (width*height*4 bytes, rows top to bottom). It may
    /// be called on a worker thread and more than once (each time the pixels are needed again).
    /// On failure it may put a log line saying why in `error` (the texture logs it).
    using PixelLoader = std::function<bool(std::vector<uint8_t>& rgba, std::string& error)>;

    /// A texture of the given size whose pixels come from `loader` when first needed.
    static Texture* createLazy(const std::string& path, int width, int height, PixelLoader loader);
    /// A texture from decoded RGBA pixels (rows top to bottom). With a `loader` the pixels can
    /// be let go of and decoded again; without one they are kept.
    static Texture* createWithPixels(const std::string& path, int width, int height,
                                     std::vector<uint8_t> rgba, PixelLoader loader = nullptr);

    const std::string& path() const { return path_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Size contentSize() const { return {float(width_), float(height_)}; }

    /// Decodes the pixels if that has not happened yet (or takes a decode started with
    /// startDecoding, waiting for it). False when decoding failed.
    bool ensurePixels();
    bool hasPixels() const { return !pixels_.empty(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Bytes held by this texture's pixels (0 until decoded, and again once let go of).
    std::size_t byteSize() const { return pixels_.size(); }
    /// True when every pixel is fully opaque; known once the pixels were decoded (false before).
    bool isOpaque() const { return opaque_; }

    /// True when the pixels can be decoded again after they were let go of.
    bool canReloadPixels() const { return bool(loader_); }
    /// Lets go of the decoded pixels when they can be decoded again; gives them to the caller
    /// in `out` (to convert and upload). False, nothing taken, when they are the only copy or
    /// not decoded.
    bool takePixels(std::vector<uint8_t>& out);
    /// Lets go of the decoded pixels when they can be decoded again.
    void releasePixels();

    /// Starts decoding the pixels on `runner` when they are neither decoded nor on their way.
    /// True when a decode was started.
    bool startDecoding(DecodeRunner& runner);
    /// True while a decode started by startDecoding has not been taken yet.
    bool isDecoding() const { return pending_.valid(); }
    /// True when a started decode has finished (ensurePixels will not wait).
    bool decodeFinished() const;

    TextureBackendData* backendData() const { return backend_.get(); }
    void setBackendData(std::unique_ptr<TextureBackendData> data) { backend_ = std::move(data); }

    /// Textures alive now, in or out of any cache (tests show pictures die with their scene).
    static long liveCount();
    /// True when every alpha byte of `rgba` is 255.
    static bool allOpaque(const std::vector<uint8_t>& rgba);

    ~Texture() override;

  private:
    Texture();
    bool accept(DecodedPixels decoded);

    std::string path_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    bool opaque_ = false;
    PixelLoader loader_;
    bool loadFailed_ = false;
    std::shared_ptr<DecodeJob> job_;  // the decode started by startDecoding, until taken
    std::future<DecodedPixels> pending_;
    std::unique_ptr<TextureBackendData> backend_;
};

/// Where sprites get their pictures from. engine/assets installs the texture cache here.
class TextureProvider {
  public:
    virtual ~TextureProvider() = default;
    /// The shared texture for `path` (looked up through the search path), or null when the
    /// picture is missing or unreadable (the provider logs that once).
    virtual Texture* textureForPath(const std::string& path) = 0;
    /// True when a picture file `path` can be found (nothing is loaded or logged).
    virtual bool hasPicture(const std::string& path) const { return false; }

    /// The provider in use, or null (then every sprite picture is missing).
    static TextureProvider* current();
    static void setCurrent(TextureProvider* provider);
};

}  // namespace engine
