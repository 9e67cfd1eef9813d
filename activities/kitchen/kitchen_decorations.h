#pragma once
// The kitchen's six decoration categories over the decoration grid: three for the cake and
// three for the soup, each with the sprite of "level4.csb" that takes its pictures. A dish is
// decorated once each of its three categories has been applied at least once.
//
//   const KitchenCategory& c = kitchenCategories()[4];   // "btn5": the soup's "item2"
//   DecorationProgress progress;
//   progress.apply(4);
//   progress.decorated(KitchenDish::Soup);   // true once folders 3, 4 and 5 have all been applied

#include <array>
#include <vector>

namespace salon {

enum class KitchenDish { Cake, Soup };

struct KitchenCategory {
    int folder;  ///< the grid folder ("deco/item_" + folder + "/"), button "btn" + (folder + 1)
    KitchenDish dish;
    const char* target;   ///< path in "level4.csb" of the sprite that takes the picture
    bool visibleAtStart;  ///< the target's visibility before anything is applied
};

/// The six categories, by folder.
const std::vector<KitchenCategory>& kitchenCategories();

/// Which categories are still waiting for their first picture (`categoryPending`).
class DecorationProgress {
  public:
    /// An item of `folder` (0 to 5) was applied; other numbers change nothing.
    void apply(int folder);
    /// True once every category of `dish` has had a picture.
    bool decorated(KitchenDish dish) const;
    /// True while `folder` has had no picture.
    bool pending(int folder) const { return categoryPending[folder]; }

  private:
    std::array<bool, 6> categoryPending{true, true, true, true, true, true};
};

}  // namespace salon
