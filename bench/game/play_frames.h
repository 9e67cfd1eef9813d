#pragma once
// One whole-game round drawn offscreen every frame, as a window would, timed frame by frame:
//   - its pace (simulated seconds per wall-clock second);
//   - its longest frame, and the longest frame of each scene switch: from the frame that
//     builds the next scene through the first frame that draws it (its pictures decoded and
//     uploaded then);
//   - the disk syncs of the settings file in each frame, counted through a recorder of the
//     file operations, against the frames that changed a setting.
// A frame here is what the player's loop runs between two frames' ends: the input of that
// interval, the director's frame (update, draw, settings), and the services' pump. Pictures
// decode on a pool of the cores less one, as in the desktop player. With `busyThreads`, as
// many threads spin beside the round for its whole length (a machine whose every core is
// taken by something else).

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct SwitchFrames {
    std::string scene;     ///< the main layer's class of the scene switched to
    double longestMs = 0;  ///< over every switch to it in the round
    int switches = 0;
};

struct PlayFrames {
    double simulatedSeconds = 0, wallSeconds = 0;
    int frames = 0;
    double longestMs = 0;
    std::string longestScene;            ///< the scene running after the longest frame
    std::vector<SwitchFrames> switches;  ///< in the order first seen
    std::size_t syncs = 0;               ///< disk syncs of the settings file in the round
    std::size_t syncsInChangingFrames = 0;
    int framesWithChanges = 0;  ///< frames in which a setting changed
    std::size_t mostSyncsInAFrame = 0;
};

PlayFrames playDrawnRound(int busyThreads = 0);

}  // namespace bench
