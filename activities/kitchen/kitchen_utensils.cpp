/*
 * Supplies the two constant tables that drive the kitchen's touch handling, one for dragged items
 * and one for tapped ones; each is built on the first call, and the returned reference stays valid
 * afterwards.
 */
#include "activities/kitchen/kitchen_utensils.h"

namespace salon {

namespace {
constexpr engine::Vec2 kOverBowl{504, 251};
constexpr engine::Vec2 kOverOvenButton{360, 160};
constexpr engine::Vec2 kOverStoveButton{531, 325};
constexpr const char* kSelection = "sounds/selection.mp3";
constexpr const char* kKnifePress = "sounds/decoPizza/press-button.mp3";
}  // namespace

const std::vector<DraggableUtensil>& draggableUtensils() {
    // Names and targets have to match the scene's child names letter for letter, "oevn" included.
    // The last column repeats the loop that the preceding script starts just before it arms the
    // step: the flour's finish script loops "sugarAni" and then arms Sugar.
    static const std::vector<DraggableUtensil> rows = {
        {"flour", KitchenStep::Flour, 70, true, kOverBowl, "bowl", {749.26f, 171}, "flourAni1"},
        {"sugar", KitchenStep::Sugar, 240, true, kOverBowl, "bowl", {168.79f, 211}, "sugarAni"},
        {"egg", KitchenStep::Egg, 460, true, kOverBowl, "bowl", {190.27f, 173}, "eggAni"},
        {"jug", KitchenStep::Jug, 630, true, kOverBowl, "bowl", {199.3f, 183}, "jugAni"},
        {"bowlShape",
         KitchenStep::Bowl,
         1200,
         false,
         kOverOvenButton,
         "oevn",
         {221.5f, 147},
         "bowlAni"},
        {"jug2",
         KitchenStep::Water,
         3020,
         false,
         kOverStoveButton,
         "fryPan",
         {145.59f, 187},
         "jugAni2"},
        {"salt1",
         KitchenStep::Salt1,
         3240,
         false,
         kOverStoveButton,
         "fryPan",
         {770.78f, 152},
         "saltAni1"},
        {"salt2",
         KitchenStep::Salt2,
         3410,
         false,
         kOverStoveButton,
         "fryPan",
         {200.85f, 134},
         "saltAni2"},
        {"salt3",
         KitchenStep::Salt3,
         3580,
         false,
         kOverStoveButton,
         "fryPan",
         {75.29f, 131},
         "saltAni3"},
    };
    return rows;
}

const std::vector<TapUtensil>& tapUtensils() {
    // The knife has one row per cut, all naming the same node, so the ready flag alone decides
    // which row reacts: while Cut3 is open, a tap on the knife matches only the fifth row.
    static const std::vector<TapUtensil> rows = {
        {"spoon", KitchenStep::Spoon, kSelection}, {"btnOven", KitchenStep::Oven, kSelection},
        {"knife", KitchenStep::Cut1, kKnifePress}, {"knife", KitchenStep::Cut2, kKnifePress},
        {"knife", KitchenStep::Cut3, kKnifePress}, {"knife", KitchenStep::Cut4, kKnifePress},
        {"knife", KitchenStep::Cut5, kKnifePress}, {"btnStove", KitchenStep::Stove, kSelection},
    };
    return rows;
}

}  // namespace salon
