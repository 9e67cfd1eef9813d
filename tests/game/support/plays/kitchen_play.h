#pragma once
// The kitchen's play, step by step, for playKitchen (plays.h) and the kitchen's scenarios:
// where a node of the running kitchen is, a drag of an item onto another, a tap, and a check
// that something happens a given time after a moment, in the very frame that time falls in.
//
//   KitchenPlay play(t);
//   play.waitForIntro();
//   double at = play.drag("flour", "bowl");
//   play.expectSound(at, 3.633, "sounds/completion.mp3");

#include <functional>
#include <string>
#include <vector>

#include "activities/kitchen/game_play_scene_cake.h"
#include "tests/game/support/game_test.h"

namespace game::test {

class KitchenPlay {
  public:
    explicit KitchenPlay(GameTest& t) : t(t) {}

    /// The running kitchen layer, or null.
    GamePlaySceneCake* kitchen() const;
    /// A child of the kitchen's scene file by its path ("flour", "palateCake/item2"), or null.
    engine::Node* part(const std::string& path) const;
    /// The world point at the middle of `path`'s box.
    engine::Vec2 centre(const std::string& path) const;

    /// Runs on until the intro has opened the flour step (2.3 s after the entry fade).
    bool waitForIntro();
    /// From the flour step to the cake's decoration (its buttons in reach), every step timed.
    bool cookTheCake();
    /// From the third cut to the soup's decoration, every step timed.
    bool cookTheSoup();
    /// Opens the category of `folder`, pages to `row` and drags the thumbnail of `column`
    /// onto the dish; checks that the category's target shows the picture. Runs on until the
    /// decoration's burst (0.9 s after the drop) has come.
    bool decorate(int folder, int row, int column);
    /// Presses the tick of the cake (1) or the soup (2) and checks what follows, in time: the
    /// cake's third cut opening, or the soup's level-complete popup.
    bool pressTick(int dish);
    /// Picks `item`, moves it onto the middle of `target` and lifts the finger; `held` (when
    /// given) runs while the item is in the hand. Returns the time of the move that dropped it
    /// (the moment its sequence starts).
    double drag(const std::string& item, const std::string& target,
                const std::function<void()>& held = {});
    /// Taps the middle of `path`. Returns the time of the touch.
    double tap(const std::string& path);
    /// Taps a world point. Returns the time of the touch.
    double tapAt(engine::Vec2 point);

    /// Runs on until `happened()` is true, expecting it in the frame `seconds` after `from`
    /// falls in (frame_of.h): not a frame before, not a frame after. False (and a failure)
    /// otherwise.
    bool expectAt(double from, double seconds, const std::function<bool()>& happened,
                  const std::string& what);
    /// The same for an effect starting.
    bool expectSound(double from, double seconds, const std::string& path);
    /// The same for `step` opening.
    bool expectOpen(double from, double seconds, KitchenStep step);
    /// True when `step` is the only step open.
    bool onlyOpen(KitchenStep step) const;
    /// True when no step is open.
    bool noneOpen() const;

    /// Effects and music started since the last forget(), in order.
    std::vector<std::string> heard();
    bool heard(const std::string& path);
    /// Forgets what was heard so far.
    void forget();

  private:
    struct Heard {
        std::string path;
        double at;  // the time it was first seen: the end of the frame it started in, or later
    };
    /// Takes what the recorder has heard since the last look, stamped with the time now.
    void listen();
    /// Runs on to the end of frame `frame` after the moment `from` (none when already there).
    void runToFrame(double from, int frame);
    /// When `path` was first heard since the last forget(), or a negative number.
    double heardAt(const std::string& path);

    GameTest& t;
    std::vector<Heard> heard_;
};

}  // namespace game::test
