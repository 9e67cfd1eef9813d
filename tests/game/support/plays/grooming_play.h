#pragma once
// The grooming activity played stage by stage, for its full play (plays.h) and for scenarios
// that need the activity at a given step: each stage taps, drags and rubs as a child would,
// waits the fixed time of the sequence that follows and checks what the stage did to the horse
// (EXPECT_ on the way). Every stage expects the one before to have been played.
//
//   GroomingPlay play(t);
//   play.intro();
//   play.germs();
//   play.rubStage(play.soap);   // the soap over the horse's body

#include <functional>
#include <string>

#include "engine/core/geometry.h"
#include "tests/game/support/game_test.h"

namespace salon {
class GamePlaySceneCleaning;
}
namespace engine {
class Node;
}

namespace game::test {

class GroomingPlay {
  public:
    /// A rub stage as the child plays it: press `pressed`, rub over `target`.
    struct Rub {
        int step;
        const char* pressed;
        const char* target;
        const char* tool;   ///< the node that follows the finger
        double endSeconds;  ///< from the last rub until the next step is armed
    };
    static const Rub soap, shower, dryer, toothBrush, towel, earBud, sponge;

    explicit GroomingPlay(GameTest& t) : t_(t) {}

    /// The running grooming layer (null when another scene runs).
    GamePlaySceneCleaning* scene() const;
    /// A node below the scene file's root ("Level2"), by path; null when missing.
    engine::Node* node(const std::string& path) const;
    int opacity(const std::string& path) const;
    /// The middle of a node's box, in design space.
    engine::Vec2 centre(const std::string& path) const;
    /// The horizontal scale of the progress bar's fill.
    float progress() const;

    /// Waits until the intro has armed the magnifier's button.
    void intro();
    /// Steps 0 to 4: the magnifier comes and the three germs are tapped away.
    void germs();
    /// A tap on `path`; expects step `next` armed in the frame `seconds` after the press falls
    /// in, and runs until then (next < 0: waits `seconds` and a frame, checking nothing).
    void tapStep(const std::string& path, double seconds, int next);
    /// Presses the stage's button or tool, rubs `rubs` times over its target, keeps the finger
    /// down.
    void pressAndRub(const Rub& stage, int rubs);
    /// A whole rub stage: press, 251 rubs, lift, the end sequence; expects the next step armed.
    void rubStage(const Rub& stage);
    /// Steps 5 to 7: soap, shower, dryer, checking the horse's dirt, foam and drops.
    void bath();
    /// Steps 8 to 11: the horse comes close, paste, tooth brush, the splash and the towel.
    void teethAndTowel();
    /// Steps 12 to 14: the ear close-up, the ear bud, the hoof close-up and the sponge.
    void earAndHoof();
    /// Steps 15 to 19: the nail remover, the old shoe off, the new shoe on, the dish of nails.
    void horseshoe();
    /// Nail `i` (0 to 8) dragged from the dish into its hole; waits until the next is armed.
    void nail(int i);
    /// Steps 20 and 21: the hammer, then the popup; true once the popup is up.
    bool hammer();

    /// Runs frame by frame (at most `limit` s) until `happened()`: the seconds from `start` to
    /// the end of that frame (at once when it already holds), or -1.
    double secondsUntil(double start, const std::function<bool()>& happened, double limit);

    /// The level-complete popup on the layer, or null.
    engine::Node* popup() const;

    GameTest& t() const { return t_; }

  private:
    GameTest& t_;
};

/// One frame more than `seconds`, for waits that end on a sequence's last callback.
double justAfter(double seconds);

}  // namespace game::test
