/*
 * Turns touches into button presses. Menu::init() registers a swallowing touch listener whose
 * handlers hit-test the menu's items and track the pressed one in selectedItem_. Moving the finger
 * shifts the press between items, lifting it clears the press and then activates the item, and
 * cancelling only clears it. Each item holds two sprites as children and shows one or the other
 * according to its pressed state.
 */
#include "engine/core/menu.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "engine/core/touch.h"
#include "engine/core/touch_area.h"

namespace engine {

// --- MenuItemImage -----------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalPath, const std::string& selectedPath,
                                     Callback callback) {
    return createAutoreleased<MenuItemImage>(normalPath, selectedPath, std::move(callback));
}

bool MenuItemImage::init(const std::string& normalPath, const std::string& selectedPath,
                         Callback callback) {
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(callback);
    setNormalImage(Sprite::create(normalPath));
    // Without a pressed picture the item gets a second sprite of the normal one, so pressing it
    // changes nothing on screen.
    setSelectedImage(Sprite::create(selectedPath.empty() ? normalPath : selectedPath));
    return true;
}

void MenuItemImage::setNormalImage(Sprite* sprite) {
    if (normal_) removeChild(normal_, true);
    normal_ = sprite;
    if (sprite) {
        sprite->setAnchorPoint({0.f, 0.f});
        sprite->setPosition(0, 0);
        addChild(sprite, 0, "normal");
        // The item's size, and with it the box that answers touches, follows the normal picture
        // only. Passing null removes the picture but leaves the size as it was.
        setContentSize(sprite->getContentSize());
    }
    refresh();
}

void MenuItemImage::setSelectedImage(Sprite* sprite) {
    if (selected_) removeChild(selected_, true);
    selected_ = sprite;
    if (sprite) {
        sprite->setAnchorPoint({0.f, 0.f});
        sprite->setPosition(0, 0);
        addChild(sprite, 0, "selected");
    }
    refresh();
}

void MenuItemImage::selected() {
    isSelected_ = true;
    refresh();
}

void MenuItemImage::unselected() {
    isSelected_ = false;
    refresh();
}

void MenuItemImage::refresh() {
    // With no pressed sprite the normal one stays visible, so a pressed item does not vanish.
    bool showSelected = isSelected_ && selected_;
    if (normal_) normal_->setVisible(!showSelected);
    if (selected_) selected_->setVisible(showSelected);
}

void MenuItemImage::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the last other reference to this item or replace callback_. The extra
    // reference keeps the item alive until the call returns, and running a copy keeps the function
    // from being destroyed while it executes.
    RefPtr<MenuItemImage> keep(this);
    auto callback = callback_;
    callback(this);
}

// --- Menu --------------------------------------------------------------------------------------

Menu* Menu::create(std::initializer_list<MenuItemImage*> items) {
    return createWithItems(std::vector<MenuItemImage*>(items));
}

Menu* Menu::createWithItems(const std::vector<MenuItemImage*>& items) {
    return createAutoreleased<Menu>(items);
}

bool Menu::init(const std::vector<MenuItemImage*>& items) {
    if (!Layer::init()) return false;
    Size size = getContentSize();
    // The layer's position places its bottom-left corner, so half the size puts the origin at
    // mid-screen: a 960 by 640 area gives (480, 320).
    setPosition(size.width / 2, size.height / 2);
    for (MenuItemImage* item : items) addItem(item);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t->getLocation()); };
    listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t->getLocation()); };
    listener->onTouchEnded = [this](Touch*, Event*) { onTouchEnded(); };
    listener->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    listener_ = listener;
    return true;
}

void Menu::addItem(MenuItemImage* item) {
    if (!item) {
        logError("Menu: null item skipped");
        return;
    }
    addChild(item);
}

MenuItemImage* Menu::itemAt(const Vec2& worldPoint) {
    Vec2 local = convertToNodeSpace(worldPoint);
    const auto& children = getChildren();
    // Goes from the last child to the first, so where two items overlap the later one gets the
    // touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // An item's bounding box is in its parent's space, so it is tested with the point
        // converted to the menu's space, while the touch area test takes the world point.
        if (minTouchSide_ > 0.f ? touchAreaContains(item, worldPoint, minTouchSide_)
                                : item->getBoundingBox().containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Vec2 location) {
    // A press already in progress makes the menu refuse a second finger. Returning false leaves
    // the touch unclaimed.
    if (!enabled_ || !isVisible() || selectedItem_) return false;
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    selectedItem_ = itemAt(location);
    if (!selectedItem_) return false;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Vec2 location) {
    MenuItemImage* now = itemAt(location);
    // Also covers a finger that stays outside all items, where both are null.
    if (selectedItem_ == now) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = now;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded() {
    RefPtr<Menu> keep(this);
    // The press is moved to a local and cleared before the callback runs, so the menu is ready for
    // a new touch whatever the callback does. Both references keep menu and item alive even if the
    // callback removes them.
    RefPtr<MenuItemImage> item = selectedItem_;
    selectedItem_.reset();
    if (!item) return;
    item->unselected();
    // An item taken out of the menu during the press is not activated; activate() itself checks
    // whether the item is enabled.
    if (enabled_ && item->getParent() == this) item->activate();
}

void Menu::onTouchCancelled() {
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset();
}

}  // namespace engine
