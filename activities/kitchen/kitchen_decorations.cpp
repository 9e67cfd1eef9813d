/*
 * Holds the table of decoration categories and the one-way flags behind a dish's tick: applying a
 * folder clears its flag, and the check for a dish reads the flags of that dish's rows.
 */
#include "activities/kitchen/kitchen_decorations.h"

namespace salon {

const std::vector<KitchenCategory>& kitchenCategories() {
    static const std::vector<KitchenCategory> rows = {
        {0, KitchenDish::Cake, "palateCake/item1", true},
        {1, KitchenDish::Cake, "palateCake/item2", false},
        {2, KitchenDish::Cake, "palateCake/item3", false},
        {3, KitchenDish::Soup, "soup", true},
        {4, KitchenDish::Soup, "soup/item2", false},
        {5, KitchenDish::Soup, "soup/item3", false},
    };
    return rows;
}

void DecorationProgress::apply(int folder) {
    if (folder >= 0 && folder < int(categoryPending.size())) categoryPending[folder] = false;
}

bool DecorationProgress::decorated(KitchenDish dish) const {
    // With folders 3 and 4 applied, folder 5 still makes this false for the soup.
    for (const KitchenCategory& c : kitchenCategories())
        if (c.dish == dish && categoryPending[c.folder]) return false;
    return true;
}

}  // namespace salon
