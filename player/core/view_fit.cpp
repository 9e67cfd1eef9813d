/*
 * Works out where the design area lands in a frame. fitDesign produces a ViewFit and the other
 * functions read it: designToFrame maps points through the stored rectangle, while applyFit hands
 * the view only the frame size and a policy. The policy therefore has to match the way the
 * rectangle was computed, or mapped points would miss what is drawn.
 */
#include "player/core/view_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/view.h"

namespace salon {

// Design y counts up and frame y counts down, hence the 1 minus. With the game at 1080x720 from
// 100,0 the design's top left corner (0, 640) gives (100, 0).
engine::Vec2 ViewFit::designToFrame(const engine::Vec2& p) const {
    return {game.minX() + p.x / kDesignWidth * game.size.width,
            game.minY() + (1.f - p.y / kDesignHeight) * game.size.height};
}

ViewFit fitDesign(const engine::Size& frame, FitMode mode, bool handheld) {
    ViewFit fit;
    fit.mode = mode;
    fit.frame = frame;
    // Strictly taller: a square frame is not portrait.
    fit.portrait = handheld && frame.height > frame.width;
    // Portrait wins over the mode, but fit.mode keeps what was asked for, so readers must test
    // both.
    if (mode == FitMode::Exact || fit.portrait) {
        fit.game = engine::Rect(0, 0, frame.width, frame.height);
        return fit;
    }
    // The smaller ratio keeps both sides inside. For 1280x720 the ratios are 1.333 and 1.125;
    // 1.125 gives 1080x720, where 1.333 would be too tall.
    const float scale = std::min(frame.width / kDesignWidth, frame.height / kDesignHeight);
    const float w = kDesignWidth * scale, h = kDesignHeight * scale;
    // The spare space is split evenly: (1280 - 1080) / 2 = 100 on the left and right.
    fit.game = engine::Rect((frame.width - w) / 2, (frame.height - h) / 2, w, h);
    return fit;
}

std::string describeFit(const ViewFit& fit) {
    auto whole = [](float v) { return long(std::lround(v)); };
    char line[160];
    if (fit.portrait) {
        std::snprintf(line, sizeof line,
                      "window %ldx%ld: portrait, the picture asks to turn the device",
                      whole(fit.frame.width), whole(fit.frame.height));
    } else {
        std::snprintf(line, sizeof line, "window %ldx%ld: game at %ldx%ld from %ld,%ld%s",
                      whole(fit.frame.width), whole(fit.frame.height), whole(fit.game.size.width),
                      whole(fit.game.size.height), whole(fit.game.minX()), whole(fit.game.minY()),
                      fit.mode == FitMode::Exact ? " (exact fit)" : "");
    }
    return line;
}

void applyFit(const ViewFit& fit, engine::View& view) {
    view.setFrameSize(fit.frame);
    // The same condition under which fitDesign lets the game fill the frame.
    const bool exact = fit.mode == FitMode::Exact || fit.portrait;
    view.setDesignResolutionSize(
        kDesignWidth, kDesignHeight,
        exact ? engine::ResolutionPolicy::ExactFit : engine::ResolutionPolicy::ShowAll);
}

// On false, `mode` is left untouched, so the caller's earlier value stays.
bool parseFitMode(const std::string& text, FitMode& mode) {
    if (text == "whole")
        mode = FitMode::Whole;
    else if (text == "exact")
        mode = FitMode::Exact;
    else
        return false;
    return true;
}

}  // namespace salon
