#pragma once
// When a button that leads to another screen may answer. A child taps twice, or keeps a finger
// down while the screen changes: neither may carry her through a screen she has not seen. Such
// a button answers only a touch that went down at least kLeaveAfterShownSeconds after its scene
// was wholly shown (its fade over), and only once every finger that was down before then is
// up. A finger still down from the last scene is nobody's: no listener of the new scene heard
// it go down, so its moves and its end reach no one, and while it stays down no button leads
// away. Every screen's home, next, play, replay and activity buttons ask this one rule.
//
//   if (hits(homeButton, world) && mayLeaveScene(touch)) pressHome();

namespace engine {
class Touch;
}

namespace salon {

/// How long a scene is shown before its buttons that lead away answer, in seconds.
constexpr double kLeaveAfterShownSeconds = 1.0;

/// True when `touch` may press a button that leads to another screen (see above).
bool mayLeaveScene(const engine::Touch* touch);

}  // namespace salon
