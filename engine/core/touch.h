#pragma once
// One finger on the screen, in design coordinates.

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

class Touch : public Ref {
  public:
    /// A finger that went down at `location` at game time `startTime` (seconds).
    static Touch* create(int id, const Vec2& location, double startTime = 0.0);
    int getId() const { return id_; }
    /// Where the finger is now (design space, origin bottom left).
    Vec2 getLocation() const { return location_; }
    /// Where it was at the previous event.
    Vec2 getPreviousLocation() const { return previous_; }
    /// Where it went down.
    Vec2 getStartLocation() const { return start_; }
    /// The game time (Director::getTotalTime) at which it went down.
    double getStartTime() const { return startTime_; }
    /// Moves the touch to a new location (the input backends call this).
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    Touch() = default;
    int id_ = 0;
    Vec2 location_, previous_, start_;
    double startTime_ = 0.0;
};

}  // namespace engine
