/*
 * Turns draw commands into batched WebGL quads. create() makes the context and its GL objects;
 * after that a frame runs through beginFrame(), draw() for each command and endFrame(). draw()
 * finds or uploads a texture, converts the corners to pixels and adds the quad to batch_, which
 * hands finished runs to drawRun(). Drawing relies on the GL state that beginFrame() sets,
 * including the bound buffers. Picture textures belong to their Texture objects and may outlive
 * the renderer, so both sides share a life flag.
 */
#include "engine/web/web_renderer.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/text_drawing.h"
#include "engine/core/texture.h"
#include "engine/core/view.h"
#include "engine/web/web_bridge.h"

namespace engine {
namespace detail {
// Shared by a renderer and the textures it uploaded: a texture that outlives the renderer (or
// its context) sees `alive` false and deletes nothing.
struct WebRendererLife {
    bool alive = true;
    WebRenderer* owner = nullptr;
};
}  // namespace detail

namespace {

// Positions arrive in pixels from the top left and become clip coordinates from -1 to 1, with y
// turned over. On a 960 by 640 buffer, pixel (240, 160) becomes (-0.5, 0.5).
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_size;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_size.x * 2.0 - 1.0, 1.0 - a_position.y / u_size.y * 2.0, 0.0, 1.0);
}
)";

// The texel is multiplied by the vertex colour, so a white texel gives the plain colour and a
// white text picture takes the label's tint.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Ties a GL texture to the Texture it was uploaded for. The life record also tells which renderer
// made it, because a texture name means nothing in another renderer's context.
class WebTextureData : public TextureBackendData {
  public:
    WebTextureData(std::shared_ptr<detail::WebRendererLife> life, GLuint texture)
        : life_(std::move(life)), texture_(texture) {}
    ~WebTextureData() override {
        // Once the renderer is gone its context is destroyed and the texture with it, so there is
        // nothing left to delete.
        if (life_->alive && texture_) glDeleteTextures(1, &texture_);
    }
    const detail::WebRendererLife* life() const { return life_.get(); }
    GLuint texture() const { return texture_; }

  private:
    std::shared_ptr<detail::WebRendererLife> life_;
    GLuint texture_ = 0;
};

// Returns 0 on failure, with the start of GL's own log in `error`; the failed shader is deleted
// here.
GLuint compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("a shader did not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<WebRenderer> WebRenderer::create(const std::string& selector, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    // The browser may discard the picture once it has shown it, so readFrame() has to run before
    // control returns to the browser.
    attrs.preserveDrawingBuffer = false;
    attrs.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(selector.c_str(), &attrs);
    // A valid handle is positive; zero and negative values are errors.
    if (context <= 0) {
        error = "this browser gives the page no WebGL (error " + std::to_string(int(context)) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebRenderer> renderer(new WebRenderer());
    // Stored before setUp(), so that when setUp() fails the destructor still destroys the context
    // along with whatever was made.
    renderer->context_ = int(context);
    if (!renderer->setUp(error)) return nullptr;
    return renderer;
}

bool WebRenderer::setUp(std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations take effect at linking, so they are bound before it. The numbers 0, 1 and 2 are
    // the ones beginFrame() enables and drawRun() points into the vertex buffer.
    glBindAttribLocation(program_, 0, "a_position");
    glBindAttribLocation(program_, 1, "a_uv");
    glBindAttribLocation(program_, 2, "a_color");
    glLinkProgram(program_);
    // The program keeps attached shaders alive; this only marks them to go when it does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "the drawing program did not link";
        return false;
    }
    sizeUniform_ = glGetUniformLocation(program_, "u_size");
    samplerUniform_ = glGetUniformLocation(program_, "u_texture");
    glGenBuffers(1, &buffer_);
    glGenBuffers(1, &indexBuffer_);
    const uint8_t white[4] = {255, 255, 255, 255};
    // This texture has no Texture object behind it, so the destructor deletes it directly.
    white_ = upload(white, 1, 1);
    life_ = std::make_shared<detail::WebRendererLife>();
    life_->owner = this;
    return true;
}

// The order matters: the flag goes down first so that surviving textures stop making GL calls, the
// GL objects are deleted while the context still exists, and the context goes last. After a failed
// setUp() the members still at zero or null are skipped.
WebRenderer::~WebRenderer() {
    if (life_) life_->alive = false;
    text_.clear();
    if (white_) glDeleteTextures(1, &white_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (program_) glDeleteProgram(program_);
    if (context_ > 0) emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
}

void WebRenderer::setView(View* view) {
    view_ = view;
}

void WebRenderer::setOutputSize(int width, int height) {
    // A size with a zero or negative side is ignored and the last one stays, so the shader does
    // not divide by zero.
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
    }
}

// Design space counts y upwards and pixels count it downwards. With scale 2, origin (0, 0) and a
// design height of 640, the point (100, 600) becomes pixel (200, 80).
Vec2 WebRenderer::toPixel(const Vec2& d) const {
    return {origin_.x + d.x * scale_.x, origin_.y + (designHeight_ - d.y) * scale_.y};
}

void WebRenderer::beginFrame() {
    inFrame_ = true;
    // The view's frame is the canvas in CSS pixels; the drawing buffer has the device's.
    const DesignToTarget mapping =
        designToTarget(view_ ? view_.get() : Director::instance().getOpenGLView(), width_, height_);
    const Rect& viewport = mapping.viewport;
    origin_ = viewport.origin;
    scale_ = mapping.scale;
    designHeight_ = mapping.designHeight;

    glViewport(0, 0, width_, height_);
    // The scissor box of the last frame also limits glClear; left on, it would keep the bars from
    // being cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearColor_.r / 255.f, clearColor_.g / 255.f, clearColor_.b / 255.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Half a pixel of slack keeps rounding in the mapping from counting as bars.
    bool letterboxed = viewport.minX() > 0.5f || viewport.minY() > 0.5f ||
                       viewport.size.width < float(width_) - 0.5f ||
                       viewport.size.height < float(height_) - 0.5f;
    if (letterboxed) {
        // With a buffer 1000 high and a viewport from y 50 with height 800, the box starts at row
        // 1000 - 50 - 800 = 150 from the bottom. It keeps quads that reach past the design area
        // off the bars.
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom.
        glScissor(GLint(std::lround(viewport.minX())),
                  GLint(std::lround(float(height_) - viewport.minY() - viewport.size.height)),
                  GLsizei(std::lround(viewport.size.width)),
                  GLsizei(std::lround(viewport.size.height)));
    }
    glUseProgram(program_);
    glUniform2f(sizeUniform_, float(width_), float(height_));
    glUniform1i(samplerUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Straight alpha, as SDL_BLENDMODE_BLEND: colour by source alpha, alpha accumulates.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Both buffers stay bound for the whole frame; drawRun() fills and reads whichever are bound.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
}

// Makes a texture from tightly packed RGBA rows and returns its name, or 0 when GL gives none. It
// leaves the new texture bound, which does not disturb queued quads because drawRun() binds its
// own.
unsigned WebRenderer::upload(const uint8_t* rgba, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (!texture) return 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Any size of picture: no mipmaps, edges clamped (what WebGL 1 allows for every size).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    ++stats_.textureUploads;
    return texture;
}

// Reuses the stored texture only if this renderer made it. Otherwise the pixels are loaded and
// uploaded, and the new name is stored on the Texture for later frames. Returns 0 when there are
// no pixels or no texture, and draw() then skips the command.
unsigned WebRenderer::textureFor(Texture* texture) {
    if (auto* data = dynamic_cast<WebTextureData*>(texture->backendData());
        data && data->life() == life_.get())
        return data->texture();
    if (!texture->ensurePixels()) return 0;
    GLuint id = upload(texture->pixels().data(), texture->width(), texture->height());
    if (!id) return 0;
    texture->setBackendData(std::make_unique<WebTextureData>(life_, id));
    return id;
}

const TextPicture* WebRenderer::textFor(const DrawCommand& c) {
    // The left edge of the quad in pixels, from its bottom corner to its top one, so a scaled or
    // turned label is measured as it appears on the canvas.
    const Vec2 up = toPixel(c.quad.corners[3]) - toPixel(c.quad.corners[0]);
    const TextKey key = textKey(c, textPixelSize(c, up, scale_.y));
    const TextPicture* picture = text_.get(key);
    // A picture made before its font had loaded is thrown away once the font is ready. The key
    // stays the same, so without erase() the cache would keep giving the old picture; the pointer
    // is fetched anew because the old entry is gone.
    if (picture && picture->provisional && salon_web_font_ready(key.font.c_str())) {
        text_.erase(key);
        picture = text_.get(key);
    }
    return picture;
}

// Called by the text cache for a key it has no picture of. The pixel buffer is owned here and
// freed straight after the upload, whether or not that worked.
bool WebRenderer::makeText(const TextKey& key, TextPicture& out) {
    int w = 0, h = 0, ready = 1;
    uint8_t* pixels = salon_web_text_picture(key.text.c_str(), key.font.c_str(),
                                             double(key.pixelSize), key.alignment, &w, &h, &ready);
    if (!pixels) return false;
    GLuint texture = upload(pixels, w, h);
    std::free(pixels);
    if (!texture) return false;
    out.texture = texture;
    out.width = w;
    out.height = h;
    // Marks a picture drawn before its font was ready, which textFor() looks for later.
    out.provisional = !ready;
    ++stats_.textRasterizations;
    return true;
}

void WebRenderer::freeText(const TextPicture& picture) {
    // Queued quads may still use this picture. They are drawn first, since deleting the texture
    // before that would leave them without it.
    if (batch_.holds(picture.texture)) flushBatch();
    GLuint texture = GLuint(picture.texture);
    glDeleteTextures(1, &texture);
}

// Converts corners to pixels and texel positions to the 0 to 1 range, so texel 32 of a texture 64
// wide becomes 0.5. Nothing is drawn yet; the quad waits in the batch.
void WebRenderer::appendQuad(unsigned texture, int texWidth, int texHeight, const Quad& quad,
                             const Vec2 texels[4], Color4B color) {
    Vec2 pixels[4];
    float uv[8];
    for (int i = 0; i < 4; ++i) {
        pixels[i] = toPixel(quad.corners[i]);
        uv[i * 2] = texels[i].x / float(texWidth);
        uv[i * 2 + 1] = texels[i].y / float(texHeight);
    }
    batch_.add(texture, QuadBlend::Alpha, pixels, uv, color);
}

void WebRenderer::drawRun(const QuadBatch::Run& run) {
    if (!run.texture) return;
    using Vertex = QuadBatch::Vertex;
    glBindTexture(GL_TEXTURE_2D, GLuint(run.texture));
    // Filters belong to the texture and not to the frame, so they are set at each run; a change of
    // smooth_ thus reaches textures uploaded earlier.
    GLint filter = smooth_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Each run replaces the whole content of both buffers, so its indices count from its own first
    // vertex. They are 16 bits wide, which limits a run to 65536 vertices.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(run.vertices.size() * sizeof(Vertex)),
                 run.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(run.indices.size() * sizeof(uint16_t)),
                 run.indices.data(), GL_STREAM_DRAW);
    // With a buffer bound, the last argument is a byte offset into it and not an address.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    // Four bytes, normalized: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glDrawElements(GL_TRIANGLES, GLsizei(run.indices.size()), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
}

void WebRenderer::draw(const DrawCommand& c) {
    // A command outside a frame opens one, so the GL state is set before anything is queued.
    if (!inFrame_) beginFrame();
    switch (c.kind) {
        case DrawCommand::Kind::ColorQuad: {
            // All four corners sample the middle of the single white texel, so the quad's colour
            // comes from the vertices alone.
            const Vec2 texels[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
            appendQuad(white_, 1, 1, c.quad, texels, c.color);
            return;
        }
        case DrawCommand::Kind::TexturedQuad: {
            Texture* t = c.texture.get();
            unsigned id = t ? textureFor(t) : 0;
            if (!id) {
                // Only the first skipped command is logged, and later ones are just counted. Text
                // skipped earlier raises the same count and so also silences this message.
                if (stats_.skippedCommands++ == 0)
                    logWarning(
                        "WebRenderer: a picture could not be drawn (%s); skipping such commands",
                        t ? t->path().c_str() : "no texture");
                return;
            }
            appendQuad(id, t->width(), t->height(), c.quad, c.tex.corners, c.color);
            return;
        }
        case DrawCommand::Kind::Text: {
            const TextPicture* text = textFor(c);
            if (!text) {
                ++stats_.skippedCommands;
                return;
            }
            float w = float(text->width), h = float(text->height);
            // Corners run bottom left, bottom right, top right, top left. The picture's rows start
            // at the top, so the bottom corners take y = h.
            const Vec2 texels[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
            appendQuad(unsigned(text->texture), text->width, text->height,
                       fitTextInBox(c.quad, w / h, c.style.alignment), texels, c.color);
            return;
        }
    }
}

void WebRenderer::endFrame() {
    // A frame without commands still has to be cleared, or it would not show the clear colour.
    if (!inFrame_) beginFrame();
    // The last run is still waiting in the batch. It is drawn before the text cache closes its
    // frame, while the pictures it uses are there.
    flushBatch();
    inFrame_ = false;
    ++stats_.frames;
    text_.endFrame();
    // The browser shows the buffer when control returns to it.
}

// Reads the whole drawing buffer, then picks one source pixel for each pixel of the image. False
// comes back only for a size that is not positive, and `image` is then left as it was.
bool WebRenderer::readFrame(int width, int height, FrameImage& image) const {
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> buffer(std::size_t(width_) * std::size_t(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
    image.width = width;
    image.height = height;
    image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    // Only the game: the part of the canvas the view fits it in, without the bars around it.
    const Rect game =
        designToTarget(Director::instance().getOpenGLView(), width_, height_).viewport;
    // The lower bounds keep the game's area at least one pixel in size and its start inside the
    // buffer.
    const double gx = std::max(0.0, double(game.minX())), gy = std::max(0.0, double(game.minY()));
    const double gw = std::max(1.0, double(game.size.width)),
                 gh = std::max(1.0, double(game.size.height));
    for (int y = 0; y < height; ++y) {
        // GL rows run bottom up.
        int row = int(gy + double(y) * gh / double(height));
        // The row counts from the top and is turned over for GL. For a 640 high buffer without
        // bars and an image 320 high, y = 0 reads GL row 639 and y = 319 reads row 1.
        int sy = height_ - 1 - std::clamp(row, 0, height_ - 1);
        for (int x = 0; x < width; ++x) {
            int sx = std::clamp(int(gx + double(x) * gw / double(width)), 0, width_ - 1);
            const uint8_t* from =
                &buffer[(std::size_t(sy) * std::size_t(width_) + std::size_t(sx)) * 4];
            uint8_t* to = &image.rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            // Alpha is written as opaque, whatever blending left in the buffer.
            to[3] = 255;
        }
    }
    return true;
}

}  // namespace engine
