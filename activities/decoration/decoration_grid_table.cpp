/*
 * Holds the constant grid settings of the two activities that have a grid and hands them out by
 * reference.
 */
#include "activities/decoration/decoration_grid_table.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace salon {

namespace {

// The values go by position, so they must follow the struct's field order. Here 4 folders of 4
// rows by 3 columns make 48 thumbnails.
const DecorationGridTable kMakeUp{
    "makeUp/item_",
    4,
    4,
    3,
    {{45, 329}, {45, 206}, {45, 84}},
    4,
    "sounds/selection.mp3",
    "sounds/selection.mp3",
    "sounds/dressUp/speaking/",
    5,
    PickApplication::FlyIn,
    "shineStar",
};

// Here 6 folders of 2 rows by 3 columns make 36 thumbnails.
const DecorationGridTable kKitchen{
    "deco/item_",
    6,
    2,
    3,
    {{76, 306}, {76, 199}, {76, 92}},
    6,
    "sounds/selection.mp3",
    nullptr,
    "sounds/DressUp/speaking/",
    5,
    PickApplication::DragAndDrop,
    nullptr,
};

}  // namespace

const DecorationGridTable& decorationGridTable(Activity activity) {
    switch (activity) {
        case Activity::MakeUp:
            // DecorationGrid keeps this reference, which stays valid because the rows live as long
            // as the program.
            return kMakeUp;
        case Activity::Cake:
            return kKitchen;
        default:
            break;
    }
    engine::logError("activity %d has no decoration grid", static_cast<int>(activity));
    std::abort();
}

}  // namespace salon
