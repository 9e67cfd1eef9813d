#pragma once
// The desktop has no accelerometer: the switch is kept and reported, and no event comes.

#include "engine/services/device.h"

namespace engine {

/// The desktop: no accelerometer. Switching it on is logged once.
class DesktopDevice : public Device {
  public:
    void setAccelerometerEnabled(bool enabled) override;
    bool isAccelerometerEnabled() const override { return enabled_; }
    bool hasAccelerometer() const override { return false; }

  private:
    bool enabled_ = false;
    bool told_ = false;
};

}  // namespace engine
