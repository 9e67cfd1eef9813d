#pragma once
// The touch gate: one flag in the settings store ("touchState") that every scene consults
// before it reacts to a touch. Whatever must not be disturbed closes it (an animation, the
// screenshot, an overlay over the scene: the loading scene, the exit dialog, the privacy
// panel's opener) and opens it again when done; the exit dialog opens it when it is built, so
// each scene starts with it open. Scenes reach it through Music; the overlays that are no
// Music (the exit dialog, the more-apps screen) call these directly.
//
//   closeTouchGate();                 // the scene below ignores touches
//   if (!isTouchGateOpen()) return false;
//   openTouchGate();

namespace salon {

/// Opens the gate: the scenes react to touches again.
void openTouchGate();
/// Closes the gate: the scenes ignore touches until it opens.
void closeTouchGate();
/// True while the gate is open (it is when nothing was ever stored).
bool isTouchGateOpen();

}  // namespace salon
