#pragma once
// Events delivered to listeners, and the key codes the engine knows.

#include <cstdint>

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Keys the game reacts to. The back key (Android back, Escape on a desktop) and backspace
/// are distinct codes.
enum class KeyCode { None = 0, Back, Backspace, Enter, Space, Left, Right, Up, Down, Other };

struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

/// Passed to every listener callback.
class Event {
  public:
    enum class Type { Touch, Keyboard, Acceleration, PhysicsContact };
    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }
    /// Stops delivery of this event to the listeners that follow.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

  private:
    Type type_;
    bool stopped_ = false;
};

}  // namespace engine
