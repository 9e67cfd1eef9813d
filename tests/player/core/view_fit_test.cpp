/*
 * Checks how a design area of 960x640 is placed in a window of another size. fitDesign computes
 * the placement, describeFit words it, and applyFit hands it to a view, whose frameToDesign must
 * then undo the fit's own designToFrame. Parsing the mode names is tested apart from this.
 */
#include "player/core/view_fit.h"

#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "engine/core/view.h"

namespace salon {
namespace {

// One window and the fit expected of it; the line is both the expected description and the trace
// shown on failure.
struct FitCase {
    float width, height;
    FitMode mode;
    bool handheld;
    const char* line;
};

// Whole takes the smaller of the two scales and centres the rest. For 1280x720 these are 1.333 and
// 1.125, so the game is 1080x720 and the spare 200 pixels leave 100 on the left. For 844x390 the
// spare 259 gives 129.5, which is printed as 130.
TEST(ViewFit, EveryFrameGetsTheDesignAreaWholeAndCentredOrAsAsked) {
    const FitCase cases[] = {
        {960, 640, FitMode::Whole, false, "window 960x640: game at 960x640 from 0,0"},
        {1280, 720, FitMode::Whole, false, "window 1280x720: game at 1080x720 from 100,0"},
        {800, 480, FitMode::Whole, false, "window 800x480: game at 720x480 from 40,0"},
        {1920, 1280, FitMode::Whole, false, "window 1920x1280: game at 1920x1280 from 0,0"},
        {844, 390, FitMode::Whole, true, "window 844x390: game at 585x390 from 130,0"},
        {450, 800, FitMode::Whole, false, "window 450x800: game at 450x300 from 0,250"},
        {390, 844, FitMode::Whole, true,
         "window 390x844: portrait, the picture asks to turn the device"},
        {1280, 720, FitMode::Exact, false,
         "window 1280x720: game at 1280x720 from 0,0 (exact fit)"},
        {450, 800, FitMode::Exact, false, "window 450x800: game at 450x800 from 0,0 (exact fit)"},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.line);
        ViewFit fit = fitDesign({c.width, c.height}, c.mode, c.handheld);
        EXPECT_EQ(describeFit(fit), c.line);
        // Height above width is not enough for the turn picture: 450x800 without the handheld flag
        // still gets the game, as a 450x300 strip.
        EXPECT_EQ(fit.portrait, c.handheld && c.height > c.width);
        // Exact stretches the picture and the turn picture has its own shape, so the 3:2
        // proportion is required of neither.
        if (c.mode == FitMode::Whole && !fit.portrait)
            EXPECT_NEAR(fit.game.size.width / fit.game.size.height, 1.5f, 1e-4f)
                << "the proportions are kept";
    }
}

// The view takes the fit, and its touch mapping is the fit's drawing mapping turned round: a
// design point drawn at a pixel is touched there.
TEST(ViewFit, TouchesMapThroughTheSameFit) {
    engine::RefPtr<engine::View> view(engine::View::create("fit"));
    engine::AutoreleasePool::instance().drain();  // the pointer above holds it alone
    for (FitMode mode : {FitMode::Whole, FitMode::Exact}) {
        for (engine::Size frame :
             {engine::Size(1280, 720), engine::Size(450, 800), engine::Size(960, 640)}) {
            ViewFit fit = fitDesign(frame, mode, false);
            applyFit(fit, *view);
            for (engine::Vec2 p : {engine::Vec2(0, 0), engine::Vec2(480, 320),
                                   engine::Vec2(960, 640), engine::Vec2(12, 600)}) {
                // The tolerance allows for float rounding on the way to pixels and back.
                engine::Vec2 back = view->frameToDesign(fit.designToFrame(p));
                EXPECT_NEAR(back.x, p.x, 1e-3f);
                EXPECT_NEAR(back.y, p.y, 1e-3f);
            }
        }
    }
    // Design y grows upwards and frame y downwards, so the design's top edge at y 640 lands on
    // pixel row 0.
    ViewFit wide = fitDesign({1280, 720}, FitMode::Whole, false);
    EXPECT_EQ(wide.designToFrame({0, 640}), engine::Vec2(100, 0))
        << "the design area's top left corner";
    applyFit(wide, *view);
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::ShowAll);
    applyFit(fitDesign({390, 844}, FitMode::Whole, true), *view);
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::ExactFit)
        << "the turn picture covers all";
}

TEST(ViewFit, ModesByName) {
    // Starts at the other value, so the first parse must really write its result.
    FitMode mode = FitMode::Exact;
    EXPECT_TRUE(parseFitMode("whole", mode));
    EXPECT_EQ(mode, FitMode::Whole);
    EXPECT_TRUE(parseFitMode("exact", mode));
    EXPECT_EQ(mode, FitMode::Exact);
    // Names match exactly: an empty name, another case or a trailing space is refused.
    for (const char* bad : {"", "Exact", "stretch", "whole "})
        EXPECT_FALSE(parseFitMode(bad, mode)) << bad;
}

}  // namespace
}  // namespace salon
