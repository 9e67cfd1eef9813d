/*
 * Opens TrueType fonts through SDL2_ttf, caches them by path and pixel size, and uses them to
 * measure and rasterise text. Measuring and drawing both get their font from font(), which falls
 * back to the default font, so a label is sized with the same face it is drawn in. An instance can
 * also install itself as the measurer for Label; a file-wide token records which instance did so
 * last, so that an older one does not remove a newer one's measurer.
 */
#include "engine/sdl/sdl_fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/core/label.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kMaxPixelSize = 512;
constexpr std::size_t kMaxOpenFonts = 48;

// Which installed measurer is current: a newer SdlFonts may have replaced ours.
uint64_t g_measurerToken = 0;

// Opens the file for reading as the test, so missing files and denied permissions both count as
// unreadable.
bool readable(const std::string& path) {
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The loop runs one step past the last character to close the final line. Empty text therefore
    // gives one empty line, and "a\n" gives "a" and an empty line, so the result is never empty.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

// The core's estimate (see Label::measure), used when no font opens: Label::measure itself
// would call back into this measurer.
Size estimate(const std::vector<std::string>& lines, float fontSize) {
    std::size_t longest = 0;
    for (const std::string& line : lines) {
        std::size_t n = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so skipping them counts code
        // points, not bytes. Five letters at size 24 come out as 66 by 29.
        for (unsigned char c : line)
            if ((c & 0xC0) != 0x80) ++n;
        longest = std::max(longest, n);
    }
    return {std::ceil(float(longest) * fontSize * 0.55f),
            std::ceil(float(lines.size()) * fontSize * 1.2f)};
}

// Gives a size the font library can open: 0.4 becomes 1, 2000 becomes 512, and NaN or infinity
// becomes 1. Callers scale their results back by fontSize over this value.
int pixelSizeFor(float fontSize) {
    if (!std::isfinite(fontSize)) return 1;
    return std::clamp(int(std::lround(fontSize)), 1, kMaxPixelSize);
}

}  // namespace

// The environment variable wins when set, not empty and readable; otherwise the first readable
// candidate is taken. An empty result means no font was found.
std::string SdlFonts::findDefaultFont() {
    if (const char* env = std::getenv("SALON_FONT"); env && *env) {
        if (readable(env)) return env;
        logWarningOnce(std::string("font-env:") + env,
                       "SdlFonts: SALON_FONT '%s' is not readable; looking elsewhere", env);
    }
    static const char* const candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",  // Debian, Ubuntu
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",           // Fedora
        "/usr/share/fonts/TTF/DejaVuSans.ttf",              // Arch
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
        "/usr/local/share/fonts/DejaVuSans.ttf",
        "/Library/Fonts/DejaVuSans.ttf",
    };
    for (const char* path : candidates)
        if (readable(path)) return path;
    return {};
}

std::shared_ptr<SdlFonts> SdlFonts::shared() {
    // Only a weak reference is kept here, so the fonts close when the last holder lets go and a
    // later call builds a new instance.
    static std::weak_ptr<SdlFonts> instance;
    std::shared_ptr<SdlFonts> fonts = instance.lock();
    if (!fonts) {
        fonts = std::make_shared<SdlFonts>();
        instance = fonts;
    }
    return fonts;
}

SdlFonts::SdlFonts(std::string defaultFont, bool measureLabels)
    : defaultFont_(std::move(defaultFont)) {
    if (TTF_Init() != 0) {
        logError("SdlFonts: SDL2_ttf did not start (%s); text is not drawn", TTF_GetError());
        return;
    }
    // Must be set before the font() call below, which returns null until it is.
    ttfStarted_ = true;
    if (defaultFont_.empty()) {
        logWarningOnce("font-none",
                       "SdlFonts: no default font found (install fonts-dejavu-core or set "
                       "SALON_FONT); text is not drawn and labels keep estimated sizes");
        return;
    }
    // A trial open at 24 pixels shows whether the default font really loads, not just that its
    // file is there.
    defaultUsable_ = font(defaultFont_, 24) != nullptr;
    if (defaultUsable_ && measureLabels) installAsLabelMeasurer();
}

SdlFonts::~SdlFonts() {
    // Label's measurer holds a pointer to this object, so it is removed here, but only if no newer
    // instance has replaced it.
    if (measurerToken_ != 0 && measurerToken_ == g_measurerToken) {
        Label::setMeasurer({});
        g_measurerToken = 0;
    }
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [key, f] : open_) TTF_CloseFont(f);
    open_.clear();
    if (ttfStarted_) TTF_Quit();
}

bool SdlFonts::isLabelMeasurerInstalled() {
    return g_measurerToken != 0;
}

// The installed lambda captures this, so the destructor must be able to recognise its own
// installation by the token. Tokens start at 1, and 0 means none is installed.
void SdlFonts::installAsLabelMeasurer() {
    if (!defaultUsable_) return;
    static uint64_t nextToken = 1;
    measurerToken_ = nextToken++;
    g_measurerToken = measurerToken_;
    Label::setMeasurer(
        [this](const std::string& text, const TextStyle& style) { return measure(text, style); });
}

// Returns a cached or newly opened font, with an empty file meaning the default. The cache owns
// the pointer, and a later call may close it to make room, so fetch it afresh instead of storing
// it.
TTF_Font* SdlFonts::font(const std::string& file, int pixelSize) {
    if (!ttfStarted_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    std::string path = file.empty() ? defaultFont_ : file;
    if (path.empty()) return nullptr;
    // Failures are remembered by path alone: one failed open rules the file out at all sizes and
    // avoids retrying it for each text.
    bool knownBad = std::find(unusable_.begin(), unusable_.end(), path) != unusable_.end();
    if (!knownBad) {
        auto it = open_.find({path, pixelSize});
        if (it != open_.end()) return it->second;
        // At the limit the first entry in the container's order goes, not the least recently used
        // one.
        if (open_.size() >= kMaxOpenFonts) {
            TTF_CloseFont(open_.begin()->second);
            open_.erase(open_.begin());
        }
        if (TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize)) {
            open_[{path, pixelSize}] = f;
            return f;
        }
        logWarningOnce("font-open:" + path, "SdlFonts: font '%s' does not open (%s)%s",
                       path.c_str(), TTF_GetError(),
                       path == defaultFont_ ? "" : "; using the default font");
        unusable_.push_back(path);
    }
    // Ends the recursion: if the default font itself failed there is nothing left to try. Any
    // other file retries once with the default.
    if (path == defaultFont_ || defaultFont_.empty()) return nullptr;
    return font(std::string(), pixelSize);
}

Size SdlFonts::measure(const std::string& text, const TextStyle& style) {
    std::vector<std::string> lines = splitLines(text);
    int px = pixelSizeFor(style.fontSize);
    TTF_Font* f = font(style.fontFile, px);
    if (!f) return estimate(lines, style.fontSize);
    int widest = 0;
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        // Empty lines add no width but still count towards the height.
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0)
            widest = std::max(widest, w);
    }
    // SDL2_ttf lays wrapped lines out one line skip apart, the last one font-height tall.
    int height = TTF_FontHeight(f) + int(lines.size() - 1) * TTF_FontLineSkip(f);
    // Undoes the rounding and clamping of the pixel size. At font size 1024 the font opens at 512,
    // so k is 2 and a line measured as 300 wide is reported as 600.
    float k = style.fontSize / float(px);
    return {std::ceil(float(widest) * k), std::ceil(float(height) * k)};
}

// Uses the same height rule as measure, but returns 0 instead of an estimate when no font opens.
float SdlFonts::blockHeight(const std::string& text, const TextStyle& style) {
    int px = pixelSizeFor(style.fontSize);
    TTF_Font* f = font(style.fontFile, px);
    if (!f) return 0.f;
    int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    int height = TTF_FontHeight(f) + (lines - 1) * TTF_FontLineSkip(f);
    return std::ceil(float(height) * style.fontSize / float(px));
}

// Returns a new surface that the caller must free, or null when no font opens, the text holds only
// spaces and newlines, or rendering fails.
SDL_Surface* SdlFonts::rasterize(const std::string& text, const std::string& file, int pixelSize,
                                 int alignment) {
    TTF_Font* f = font(file, pixelSize);
    if (!f) return nullptr;
    bool anyGlyph =
        std::any_of(text.begin(), text.end(), [](char c) { return c != '\n' && c != ' '; });
    if (!anyGlyph) return nullptr;
    int align = alignment == 0   ? TTF_WRAPPED_ALIGN_LEFT
                : alignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                 : TTF_WRAPPED_ALIGN_CENTER;
    // The alignment is stored in the cached font, which other texts share, so it is set before
    // each rendering.
    TTF_SetFontWrappedAlign(f, align);
    SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks lines only at newlines. The glyphs are white with their coverage in
    // the alpha channel, so multiplying by a colour tints them exactly.
    SDL_Surface* s = text.find('\n') == std::string::npos
                         ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                         : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
    if (!s)
        logWarningOnce("font-render:" + text.substr(0, 40),
                       "SdlFonts: text '%s' not rasterised (%s)", text.substr(0, 40).c_str(),
                       TTF_GetError());
    return s;
}

}  // namespace engine
