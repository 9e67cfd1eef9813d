#pragma once
// Buttons: an image menu item inside a menu. The menu claims a touch that lands on an enabled
// item, shows the item's pressed picture while the finger stays on it, and calls the item's
// callback when the finger lifts on it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "engine/core/node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Sprite;

class MenuItemImage : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;
    /// An item showing `normalPath`, and `selectedPath` while pressed.
    static MenuItemImage* create(const std::string& normalPath, const std::string& selectedPath,
                                 Callback callback);
    bool init(const std::string& normalPath, const std::string& selectedPath, Callback callback);
    using Node::init;

    void setNormalImage(Sprite* sprite);
    void setSelectedImage(Sprite* sprite);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return isSelected_; }
    /// Shows the pressed picture.
    void selected();
    /// Shows the normal picture.
    void unselected();
    /// Calls the callback with this item as sender.
    void activate();
    const char* typeName() const override { return "menuitem"; }

  public:
    MenuItemImage() = default;

  protected:
  private:
    void refresh();
    Sprite* normal_ = nullptr;    // child
    Sprite* selected_ = nullptr;  // child
    Callback callback_;
    bool enabled_ = true;
    bool isSelected_ = false;
};

class Menu : public Layer {
  public:
    /// A menu holding `items` (nulls are skipped). Its origin starts at the centre of the
    /// screen, so items placed at (0, 0) show there; move the menu to (0, 0) to place items in
    /// the parent's coordinates.
    static Menu* create(std::initializer_list<MenuItemImage*> items);
    static Menu* createWithItems(const std::vector<MenuItemImage*>& items);
    bool init(const std::vector<MenuItemImage*>& items);
    using Layer::init;
    void addItem(MenuItemImage* item);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Items answer within their touch area of this minimum side (`touch_area.h`), 0 (the
    /// default) within their boxes.
    void setMinimumTouchSide(float side) { minTouchSide_ = side; }
    float minimumTouchSide() const { return minTouchSide_; }
    const char* typeName() const override { return "menu"; }

  public:
    Menu() = default;

  protected:
  private:
    MenuItemImage* itemAt(const Vec2& worldPoint);
    bool onTouchBegan(Vec2 location);
    void onTouchMoved(Vec2 location);
    void onTouchEnded();
    void onTouchCancelled();

    bool enabled_ = true;
    float minTouchSide_ = 0.f;
    RefPtr<MenuItemImage> selectedItem_;  // the pressed item, or null
    EventListenerTouchOneByOne* listener_ = nullptr;
};

}  // namespace engine
