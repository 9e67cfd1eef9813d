/*
 * Turns a label's draw command into a raster size and a text cache key, and places the finished
 * picture in the label's box. The command overload of textPixelSize unpacks its fields for the
 * float one, whose result is the size textKey takes. fitTextInBox works apart from them, from the
 * picture's proportions alone.
 */
#include "engine/core/text_drawing.h"

#include <algorithm>
#include <cmath>

namespace engine {

int textPixelSize(float fontSize, float ownHeight, float shownHeight, float pixelsPerUnit) {
    if (!std::isfinite(fontSize) || !std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.f)
        return kMinTextPixels;
    const float own = ownHeight * pixelsPerUnit;
    // A box 20 units tall at 2 pixels per unit is 40 pixels of its own; shown 60 tall, it has
    // scale 1.5.
    float scale = own > 0.f ? shownHeight / own : 1.f;
    if (!std::isfinite(scale)) scale = 1.f;
    // The first step the scale reaches (a twentieth short counts): 1.05 stays at 1, 1.2 takes
    // 1.5; beyond the last, the last.
    float step = 1.f;
    for (float s : {1.f, 1.5f, 2.f, 3.f, 4.f, 6.f, 8.f}) {
        step = s;
        if (s >= scale * 0.95f) break;
    }
    // Capped while still a float, so a huge product never reaches the integer conversion.
    const float pixels = std::min(fontSize * pixelsPerUnit * step, float(kMaxTextPixels));
    return std::clamp(int(std::lround(pixels)), kMinTextPixels, kMaxTextPixels);
}

int textPixelSize(const DrawCommand& c, Vec2 shownUp, float pixelsPerUnit) {
    return textPixelSize(c.style.fontSize, c.boxHeight, shownUp.length(), pixelsPerUnit);
}

TextKey textKey(const DrawCommand& c, int pixelSize) {
    const int alignment = c.style.alignment == 0 || c.style.alignment == 2 ? c.style.alignment : 1;
    return TextKey{c.text, c.style.fontFile, pixelSize, alignment};
}

Quad fitTextInBox(const Quad& box, float aspect, int alignment) {
    Vec2 across = box.corners[1] - box.corners[0], up = box.corners[3] - box.corners[0];
    float boxWidth = across.length(), boxHeight = up.length();
    // Written as a negated test so that a NaN aspect also returns the whole box.
    if (boxWidth <= 0.f || !(aspect > 0.f)) return box;
    // A 200 by 50 box with aspect 2 gives 0.5, starting at 0, 0.25 or 0.5 for left, centre or
    // right. Above 1 the text overhangs the box, equally on both sides when centred.
    float fraction = boxHeight * aspect / boxWidth;  // of the box's width
    float start = alignment == 0 ? 0.f : alignment == 2 ? 1.f - fraction : (1.f - fraction) / 2.f;
    Quad fitted;
    fitted.corners[0] = box.corners[0] + across * start;
    fitted.corners[1] = box.corners[0] + across * (start + fraction);
    fitted.corners[2] = fitted.corners[1] + up;
    fitted.corners[3] = fitted.corners[0] + up;
    return fitted;
}

}  // namespace engine
