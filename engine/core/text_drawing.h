#pragma once
// How a renderer draws a label's text command, whatever rasterises the glyphs: the pixel size
// the text is rasterised at, and where the picture goes in the label's box.
//
// Pixel size: the font size times the target's pixels per design unit, times the label's own
// scale on the target taken up to the next of a few steps (1, 1.5, 2, 3, 4, 6, 8): a label at
// its own size is rasterised at exactly the size it shows, a label pulsing in size keeps one
// picture, and a label shown three times larger stays sharp. Labels shown smaller keep the
// picture of their own size. The result lies in [kMinTextPixels, kMaxTextPixels].
//
//   int px = textPixelSize(c.style.fontSize, c.boxHeight, shownHeightInPixels, scale.y);

#include "engine/core/render_queue.h"
#include "engine/core/text_cache.h"

namespace engine {

inline constexpr int kMinTextPixels = 4;
inline constexpr int kMaxTextPixels = 512;

/// The pixel size for text of `fontSize` (design units) laid out in a box `ownHeight` units
/// tall in its node's space, which shows `shownHeight` target pixels tall where one design unit
/// is `pixelsPerUnit` target pixels. An unknown own height (0) counts as the label's own size.
int textPixelSize(float fontSize, float ownHeight, float shownHeight, float pixelsPerUnit);

/// The pixel size for text command `c` (a Text DrawCommand) whose box's left edge, bottom to
/// top, runs `shownUp` in target pixels.
int textPixelSize(const DrawCommand& c, Vec2 shownUp, float pixelsPerUnit);

/// The text cache's key for text command `c` rasterised at `pixelSize`: its text, its font
/// passed through, and its alignment (anything but left or right is centred).
TextKey textKey(const DrawCommand& c, int pixelSize);

/// The part of `box` (corners bottom left, bottom right, top right, top left) a text picture
/// of width/height `aspect` takes when it is as tall as the box, placed across it by
/// `alignment` (0 left, 1 centre, 2 right). For boxes that were not measured with the font
/// that draws: the text keeps its own proportions.
Quad fitTextInBox(const Quad& box, float aspect, int alignment);

}  // namespace engine
