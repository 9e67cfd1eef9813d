#pragma once
// The two configurations of the decoration grid: where its pictures live, how it pages, what
// it says on a pick and how a pick reaches the scene. One row per activity that has a grid.

#include <vector>

#include "activities/frame/activity_table.h"
#include "engine/core/geometry.h"

namespace salon {

/// How a picked picture reaches its target sprite.
enum class PickApplication {
    FlyIn,       // make-up: updateTexture, the picture is put on at once or flies in
    DragAndDrop  // kitchen: the preview is dragged onto the drop zone
};

struct DecorationGridTable {
    const char* folderPrefix;  // folder of category i: prefix + i + "/"
    int folderCount;
    int rowCount;
    int columnCount;
    std::vector<engine::Vec2> slotPositions;  // one per column, in the panel's space
    int categoryButtonCount;                  // "btn1" .. "btn" + count
    const char* categorySound;                // played on a category press
    const char* pagingSound;                  // played on "up"/"down"; null: silent
    const char* pickVoiceFolder;              // + k + ".mp3", k in [1, pickVoiceCount]
    int pickVoiceCount;
    PickApplication application;
    const char* sparkleChild;  // fly-in: the scene file's particle restarted on arrival
};

/// The grid row of `activity`; only the make-up and the kitchen have one (the others abort).
const DecorationGridTable& decorationGridTable(Activity activity);

}  // namespace salon
