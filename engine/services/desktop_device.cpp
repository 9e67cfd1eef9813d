/*
 * Stores the accelerometer switch and logs, on the first enabling only, that no events will come.
 */
#include "engine/services/desktop_device.h"

#include "engine/core/log.h"

namespace engine {

void DesktopDevice::setAccelerometerEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled && !told_) {
        told_ = true;
        logInfo("device: this machine has no accelerometer; no acceleration events will come");
    }
}

}  // namespace engine
