#pragma once
// Headless device: an accelerometer that can be present or absent, and a record of every
// switch of it.

#include <vector>

#include "engine/services/device.h"

namespace engine {

class RecordingDevice : public Device {
  public:
    /// A device with (`present` true) or without an accelerometer.
    explicit RecordingDevice(bool present = true) : present_(present) {}

    void setAccelerometerEnabled(bool enabled) override {
        switches_.push_back(enabled);
        enabled_ = enabled;
    }
    bool isAccelerometerEnabled() const override { return enabled_; }
    bool hasAccelerometer() const override { return present_; }

    /// Every value the switch was set to, in order.
    const std::vector<bool>& switches() const { return switches_; }

  private:
    bool present_;
    bool enabled_ = false;
    std::vector<bool> switches_;
};

}  // namespace engine
