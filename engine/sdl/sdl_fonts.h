#pragma once
// Fonts for the desktop: finds a TrueType font on the machine, opens it with SDL2_ttf at the
// pixel sizes asked for, measures text for labels and rasterises it for the renderer.
//
// While an SdlFonts with a usable default font lives, it is the measurer of every Label
// (Label::setMeasurer), so label boxes match the drawn text. Runs without it (headless, or no
// font on the machine) keep the core's estimate from the font size.
//
//   std::shared_ptr<SdlFonts> fonts = SdlFonts::shared();   // renderers share one
//   Size box = fonts->measure("Well done!", style);

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/render_queue.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine {

class SdlFonts {
  public:
    /// The default font file: $SALON_FONT when it names a readable file, else the first of
    /// the usual DejaVu Sans locations (Debian's fonts-dejavu-core and others). Empty when none.
    static std::string findDefaultFont();

    /// The instance shared by the renderers of this process (made on first use, closed when
    /// the last holder lets go).
    static std::shared_ptr<SdlFonts> shared();

    /// Fonts with `defaultFont` as the default (empty: none, text is not drawn). With
    /// `measureLabels` these fonts become the Label measurer while they live; without it labels
    /// keep the core's estimate (a headless run that draws screenshots keeps stable boxes).
    explicit SdlFonts(std::string defaultFont = findDefaultFont(), bool measureLabels = true);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    /// True when SDL2_ttf started and the default font opens.
    bool hasDefaultFont() const { return defaultUsable_; }
    const std::string& defaultFontPath() const { return defaultFont_; }

    /// The font for `file` (empty: the default) at `pixelSize`, or null when neither that file
    /// nor the default opens. A file that does not open falls back to the default, logged once.
    TTF_Font* font(const std::string& file, int pixelSize);

    /// Size of `text` in `style` in design units: the widest line by the line count's height.
    /// Falls back to the core's estimate when no font opens.
    Size measure(const std::string& text, const TextStyle& style);

    /// Height of `text`'s lines in `style` in design units (the height measure() gives, without
    /// laying out the glyphs). 0 when no font opens.
    float blockHeight(const std::string& text, const TextStyle& style);

    /// `text` rasterised white on transparent at `pixelSize` (lines split at '\n', aligned per
    /// `alignment`), as a new ARGB surface the caller frees. Null when there is nothing to draw
    /// or no font.
    SDL_Surface* rasterize(const std::string& text, const std::string& file, int pixelSize,
                           int alignment);

    /// Makes this the measurer of every Label (done by the constructor when a font is usable
    /// and `measureLabels` was given).
    void installAsLabelMeasurer();
    /// True while some SdlFonts is the Label measurer, so label boxes fit their drawn text.
    static bool isLabelMeasurerInstalled();

  private:
    bool ttfStarted_ = false;
    bool defaultUsable_ = false;
    std::string defaultFont_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;  // owned
    std::vector<std::string> unusable_;                      // files that failed to open
    uint64_t measurerToken_ = 0;  // non-zero while our measurer is installed
};

}  // namespace engine
