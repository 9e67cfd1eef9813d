#pragma once
// Easing curves as pure functions of progress t in [0, 1]; each maps 0 to 0 and 1 to 1.

#include <string>

namespace engine {

enum class Easing {
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

/// Applies `easing` to progress `t` (t is clamped to [0, 1]).
double ease(Easing easing, double t);

/// The easing named `name` ("linear", "cubicInOut", "bounceOut"...). False when unknown.
bool easingFromName(const std::string& name, Easing& out);
/// Name of an easing as easingFromName accepts it.
const char* easingName(Easing easing);

}  // namespace engine
