#include "shared/leaving_touch.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/touch.h"

namespace salon {

using namespace engine;

namespace {
// Frame times are sums of the frame interval: a touch exactly one second in must count.
constexpr double kTimeSlack = 1e-6;
}  // namespace

bool mayLeaveScene(const Touch* touch) {
    if (!touch) return false;
    Director& director = Director::instance();
    const double shown = director.getSceneShownTime();
    if (!(touch->getStartTime() - shown >= kLeaveAfterShownSeconds - kTimeSlack)) return false;
    return !director.eventDispatcher().isFingerDownFromBefore(shown - kTimeSlack, touch->getId());
}

}  // namespace salon
