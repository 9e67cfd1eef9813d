#pragma once
// How the 960 by 640 design area fills a window, a canvas or a screen: whole and centred with
// its proportions kept (the rest is filled in the salon's colour), or stretched over all of it
// (the exact fit, `--fit exact`). On a handheld (a phone, a tablet) a frame taller than wide is
// the device held upright: the game is not shown there but a picture asking to turn the device.
//
//   ViewFit fit = fitDesign({1280, 720}, FitMode::Whole);
//   describeFit(fit);               // "window 1280x720: game at 1080x720 from 100,0"
//   Vec2 px = fit.designToFrame({480, 320});   // (640, 360)

#include <string>

#include "engine/core/geometry.h"

namespace engine {
class View;
}

namespace salon {

enum class FitMode { Whole, Exact };

/// The design area's size.
inline constexpr float kDesignWidth = 960.f, kDesignHeight = 640.f;
/// The colour around the fitted game and behind the turn picture (the salon's pastel pink).
inline constexpr engine::Color4B kFitBackground{253, 226, 228, 255};

struct ViewFit {
    FitMode mode = FitMode::Whole;
    engine::Size frame{kDesignWidth, kDesignHeight};
    /// Where the game lies in the frame, in frame pixels from the top left.
    engine::Rect game{0, 0, kDesignWidth, kDesignHeight};
    /// A handheld's frame taller than wide: the turn picture covers it.
    bool portrait = false;

    /// The frame pixel (from the top left) of design point `p` (from the bottom left).
    engine::Vec2 designToFrame(const engine::Vec2& p) const;
};

/// The fit of the design area in a frame of `frame` pixels; `handheld`: a portrait frame gets
/// the turn picture (elsewhere, a tall window, the game fits whole in it too).
ViewFit fitDesign(const engine::Size& frame, FitMode mode, bool handheld);
/// The log line naming the fit: "window 1280x720: game at 1080x720 from 100,0"; a portrait
/// frame: "window 390x844: portrait, the picture asks to turn the device".
std::string describeFit(const ViewFit& fit);
/// Gives `view` the frame and the policy of `fit`. A portrait frame gets the exact fit: the
/// turn picture is drawn over all of it.
void applyFit(const ViewFit& fit, engine::View& view);
/// "whole" or "exact"; false for anything else.
bool parseFitMode(const std::string& text, FitMode& mode);

}  // namespace salon
