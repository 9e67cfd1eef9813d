#pragma once
// What a child sees at a point of the screen: the frame is drawn into a draw queue (as the
// renderer would get it, sorted by global z-order) and the last thing drawn over the point
// that is not see-through there is taken. A picture counts only where its own pixel at the
// point is opaque enough to be seen, so a transparent corner of a panel hides nothing; text
// is seen through (its glyphs cover little of their box).
//
//   Seen s = seenAt(director, {416, 358});
//   EXPECT_TRUE(s.isPicture("dialogs/yes.png")) << s.describe();

#include <string>

#include "engine/core/director.h"
#include "engine/core/geometry.h"

namespace game::test {

struct Seen {
    enum class Kind { Nothing, Picture, Colour };
    Kind kind = Kind::Nothing;
    std::string picture;  ///< the texture's path, for a picture
    float globalZ = 0.f;  ///< the global z-order it was drawn at

    /// True for a picture whose path ends with `name` ("dialogs/yes.png").
    bool isPicture(const std::string& name) const;
    /// "picture dialogs/yes.png at z 1001" and the like, for failure messages.
    std::string describe() const;
};

/// The topmost thing seen at `point` (design space) in the frame the director would draw now.
Seen seenAt(engine::Director& director, engine::Vec2 point);

}  // namespace game::test
