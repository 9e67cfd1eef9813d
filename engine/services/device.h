#pragma once
// The device's sensors as the game sees them: the accelerometer switch.

namespace engine {

class Device {
  public:
    virtual ~Device() = default;
    /// Switches acceleration events on or off. On a device without an accelerometer the
    /// switch is kept but no event ever comes.
    virtual void setAccelerometerEnabled(bool enabled) = 0;
    /// The switch as last set (off at start).
    virtual bool isAccelerometerEnabled() const = 0;
    /// True when the device has an accelerometer.
    virtual bool hasAccelerometer() const = 0;
};

}  // namespace engine
