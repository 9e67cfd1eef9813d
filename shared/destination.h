#pragma once

namespace salon {

// Where a way out of a scene leads. The buttons of the activities, the activity selection and
// the level-complete popup name a destination; sceneFor (scene_factories.h) builds its scene,
// so a screen never needs to know the class of the screen it leads to.
//
//   runScene(sceneFor(Destination::Selection));
//   runScene(sceneFor(activityDestination(2)));  // the grooming activity

/// The scenes a button can lead to.
enum class Destination { None, Selection, MainMenu, MakeUp, Cleaning, Level3, Cake };

/// The destination of activity `number` (1 make-up, 2 grooming, 3 garden, 4 kitchen), or
/// Destination::None for any other number.
constexpr Destination activityDestination(int number) {
    switch (number) {
        case 1:
            return Destination::MakeUp;
        case 2:
            return Destination::Cleaning;
        case 3:
            return Destination::Level3;
        case 4:
            return Destination::Cake;
        default:
            return Destination::None;
    }
}

}  // namespace salon
