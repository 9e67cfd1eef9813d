/*
 * Keeps the gate as one stored boolean, so callers share it without passing any object around.
 */
#include "shared/touch_gate.h"

#include "shared/settings_keys.h"

namespace salon {

void openTouchGate() {
    settings::write(keys::touchState, true);
}

void closeTouchGate() {
    settings::write(keys::touchState, false);
}

bool isTouchGateOpen() {
    return settings::read(keys::touchState);
}

}  // namespace salon
