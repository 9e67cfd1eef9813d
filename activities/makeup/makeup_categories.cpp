/*
 * Describes the four make-up categories as table rows and builds the picture paths for a pick. A
 * category's index is its row here and also the number in its folder name.
 */
#include "activities/makeup/makeup_categories.h"

#include "activities/makeup/game_play_scene_make_up.h"

namespace salon {

using M = GamePlaySceneMakeUp;

const std::vector<MakeUpCategory>& makeUpCategories() {
    // Fields are given by position, so their order must follow the struct. The lens row has null
    // strings and null flag pointers, which must not be used without a test.
    static const std::vector<MakeUpCategory> kCategories = {
        {"btn1",
         "blushOn",
         "blushOn",
         "rect",
         "handP0",
         {0.4f, 1.1f, 1.0f},
         &M::blushArmed,
         &M::blushHeld,
         false},
        {"btn2",
         "eyeShade",
         "eyeMakeUp",
         "rect2",
         "handP1",
         {0.4f, 0.83f, 0.73f},
         &M::eyeArmed,
         &M::eyeHeld,
         false},
        {"btn3",
         "lipsBone/lipStick",
         "lipStick",
         "rect3",
         "handP2",
         {0.4f, 0.55f, 0.45f},
         &M::lipArmed,
         &M::lipHeld,
         true},
        {"btn4", "lensBone/lens", nullptr, nullptr, nullptr, {0, 0, 0}, nullptr, nullptr, false},
    };
    return kCategories;
}

std::string makeUpFolder(int index) {
    return "makeUp/item_" + std::to_string(index) + "/";
}

// Picks count from 0 but files from 1: category 2, pick 0 gives "makeUp/item_2/1.png". Neither
// index is range-checked.
std::string makeUpPicture(int index, int pickedIndex) {
    return makeUpFolder(index) + std::to_string(pickedIndex + 1) + ".png";
}

std::string lipstickPicture(int pickedIndex) {
    return "makeUp/lipstick/" + std::to_string(pickedIndex + 1) + ".png";
}

}  // namespace salon
