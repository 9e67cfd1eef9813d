/*
 * Turns progress t into eased progress along a chosen curve, and converts curves to and from their
 * text names. ease() settles inputs at or beyond either end first, then picks one formula by enum
 * value; the bounce variants all go through bounceOut(). Both name lookups scan the same table, so
 * they agree on spelling. Nothing here keeps state between calls.
 */
#include "engine/core/easing.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;

double bounceOut(double t) {
    // Piecewise parabolas: a drop and three shrinking bounces.
    if (t < 1.0 / 2.75) return 7.5625 * t * t;
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

struct Named {
    Easing easing;
    const char* name;
};
// A new Easing value needs a row here besides its case in ease(); without one, easingFromName()
// cannot find it and easingName() answers "linear".
constexpr Named kNames[] = {
    {Easing::Linear, "linear"},
    {Easing::SineIn, "sineIn"},
    {Easing::SineOut, "sineOut"},
    {Easing::SineInOut, "sineInOut"},
    {Easing::QuadIn, "quadIn"},
    {Easing::QuadOut, "quadOut"},
    {Easing::QuadInOut, "quadInOut"},
    {Easing::CubicIn, "cubicIn"},
    {Easing::CubicOut, "cubicOut"},
    {Easing::CubicInOut, "cubicInOut"},
    {Easing::ExponentialIn, "exponentialIn"},
    {Easing::ExponentialOut, "exponentialOut"},
    {Easing::ExponentialInOut, "exponentialInOut"},
    {Easing::BackIn, "backIn"},
    {Easing::BackOut, "backOut"},
    {Easing::BackInOut, "backInOut"},
    {Easing::BounceIn, "bounceIn"},
    {Easing::BounceOut, "bounceOut"},
    {Easing::BounceInOut, "bounceInOut"},
};

}  // namespace

double ease(Easing easing, double t) {
    if (!(t > 0.0)) return 0.0;  // also catches NaN
    if (t >= 1.0) return 1.0;
    // From here t lies strictly between 0 and 1, so a formula may miss its end point slightly:
    // ExponentialOut would give about 0.999 at t = 1.
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::SineIn:
            return 1.0 - std::cos(t * kPi / 2);
        case Easing::SineOut:
            return std::sin(t * kPi / 2);
        case Easing::SineInOut:
            return -0.5 * (std::cos(kPi * t) - 1.0);
        case Easing::QuadIn:
            return t * t;
        case Easing::QuadOut:
            return -t * (t - 2.0);
        case Easing::QuadInOut:
            return t < 0.5 ? 2.0 * t * t : -1.0 + (4.0 - 2.0 * t) * t;
        case Easing::CubicIn:
            return t * t * t;
        case Easing::CubicOut: {
            double u = t - 1.0;
            return u * u * u + 1.0;
        }
        case Easing::CubicInOut: {
            if (t < 0.5) return 4.0 * t * t * t;
            // u runs from -1 to 0 here; at t = 0.5 both halves give 0.5.
            double u = 2.0 * t - 2.0;
            return 0.5 * u * u * u + 1.0;
        }
        case Easing::ExponentialIn:
            return std::pow(2.0, 10.0 * (t - 1.0)) - 0.001;
        case Easing::ExponentialOut:
            return 1.0 - std::pow(2.0, -10.0 * t);
        case Easing::ExponentialInOut:
            if (t < 0.5) return 0.5 * std::pow(2.0, 10.0 * (2.0 * t - 1.0));
            return 0.5 * (2.0 - std::pow(2.0, -10.0 * (2.0 * t - 1.0)));
        case Easing::BackIn: {
            const double s = 1.70158;
            // Dips below 0 before rising, about -0.088 at t = 0.5, so callers must accept results
            // outside [0, 1].
            return t * t * ((s + 1) * t - s);
        }
        case Easing::BackOut: {
            const double s = 1.70158;
            double u = t - 1.0;
            return u * u * ((s + 1) * u + s) + 1.0;
        }
        case Easing::BackInOut: {
            const double s = 1.70158 * 1.525;
            double u = t * 2.0;
            if (u < 1.0) return 0.5 * (u * u * ((s + 1) * u - s));
            u -= 2.0;
            return 0.5 * (u * u * ((s + 1) * u + s) + 2.0);
        }
        case Easing::BounceIn:
            return 1.0 - bounceOut(1.0 - t);
        case Easing::BounceOut:
            return bounceOut(t);
        case Easing::BounceInOut:
            // Each half squeezes a whole bounce into half the time and half the height; the first
            // is mirrored.
            if (t < 0.5) return 0.5 * (1.0 - bounceOut(1.0 - 2.0 * t));
            return 0.5 * bounceOut(2.0 * t - 1.0) + 0.5;
    }
    return t;
}

// The match is exact, including case, and `out` keeps its old value on failure.
bool easingFromName(const std::string& name, Easing& out) {
    for (const Named& n : kNames) {
        if (name == n.name) {
            out = n.easing;
            return true;
        }
    }
    return false;
}

const char* easingName(Easing easing) {
    for (const Named& n : kNames)
        if (n.easing == easing) return n.name;
    return "linear";
}

}  // namespace engine
