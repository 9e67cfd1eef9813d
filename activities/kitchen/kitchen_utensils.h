#pragma once
// The kitchen's utensils as two tables: the items the child drags onto a target and the items
// the child taps. GamePlaySceneCake works every row the same way: a row reacts only while the
// ready flag of its step is set.
//
//   for (const DraggableUtensil& u : draggableUtensils())
//       if (ready(u.step) && hits(u.name, point)) pick(u);

#include <vector>

#include "activities/kitchen/kitchen_steps.h"
#include "engine/core/geometry.h"

namespace salon {

struct DraggableUtensil {
    const char* name;    ///< the child of "level4.csb"
    KitchenStep step;    ///< the step it finishes, whose ready flag lets it be picked
    int pickFrame;       ///< the timeline frame held while it is in the hand
    bool hintHandShown;  ///< the hint hand shows at `hintHandAt` on a pick (else it hides there)
    engine::Vec2 hintHandAt;
    const char* target;         ///< the child it is dropped on (boxes intersect)
    engine::Vec2 home;          ///< where it goes back when released elsewhere
    const char* hintAnimation;  ///< the looping animation that marks it as the next one
};

struct TapUtensil {
    const char* name;        ///< the child of "level4.csb"
    KitchenStep step;        ///< the step a tap finishes
    const char* pressSound;  ///< played on the tap
};

/// The nine draggable items: flour, sugar, egg, jug, the cake tin, the water jug, three salts.
const std::vector<DraggableUtensil>& draggableUtensils();
/// The tap items: the spoon, the oven button, the knife (once per cut), the stove button.
const std::vector<TapUtensil>& tapUtensils();

}  // namespace salon
