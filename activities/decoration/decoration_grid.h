#pragma once
// The decoration item grid of the make-up and the kitchen: a row of category buttons opens a
// panel showing one row of thumbnails of one category, "up" and "down" page through the rows,
// and a tap on a thumbnail applies its full picture to the category's target sprite. The
// make-up puts a pick on at once or flies it in (updateTexture); the kitchen lets the child
// drag a preview onto the dish. The activity layer owns the grid (a plain member), builds it
// from its scene root and calls its touch entry points after the frame's touchHead.
//
// Make-up:
//
//   grid = std::make_unique<DecorationGrid>(*this, sceneRoot,
//   decorationGridTable(Activity::MakeUp)); grid->applyTargets = {blushTarget, eyeShadeTarget,
//   lipStickTarget, lensTarget}; grid->hooks.categoryPressed = [this](int folder) { putToolsAway();
//   arm(folder); }; grid->hooks.beforePick = [this](int folder, int picked) { prepareTool(folder,
//   picked); };
//
//   bool onTouchBegan(engine::Touch* touch, engine::Event* event) override {
//       engine::Vec2 point;
//       if (!touchHead(touch, point)) return false;
//       ... hair stages ...
//       DecorationGrid::Began g = grid->touchBegan(point);
//       if (g.handled && !g.claimed) return false;   // category and paging end the handler
//       ... tool pick-up ...
//       return true;
//   }
//
// Kitchen:
//
//   grid = std::make_unique<DecorationGrid>(*this, sceneRoot, decorationGridTable(Activity::Cake));
//   grid->applyTargets = {cakeItem1, cakeItem2, cakeItem3, soup, soupItem2, soupItem3};
//   grid->hooks.applied = [this](int folder, int picked) { categoryPending[folder] = false; ... };
//
//   bool onTouchBegan(...) override {
//       if (!touchHead(touch, point)) return false;
//       DecorationGrid::Began g = grid->touchBegan(point);
//       if (g.handled) return g.claimed;
//       ... utensils, ticks ...
//   }
//   void onTouchMoved(...) override { ActivityFrame::onTouchMoved(t, e); grid->touchMoved(point);
//   ... } void onTouchEnded(...) override { ActivityFrame::onTouchEnded(t, e); grid->touchEnded();
//   ... }
//
// Points given to the touch entry points are in the activity layer's space (what touchHead
// hands back). The gate, the finger trail, the completion burst and the effects are the
// frame's; the grid reaches them through the layer it was built with.

#include <functional>
#include <string>
#include <vector>

#include "activities/decoration/decoration_grid_table.h"
#include "engine/core/geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace salon {

class ActivityFrame;

class DecorationGrid {
  public:
    /// What the activity adds to the grid's own behaviour. Any hook may be left empty.
    struct Hooks {
        /// A category button was pressed (before the panel opens on `folder`). Make-up: its
        /// tools are put away and the category's tool is armed.
        std::function<void(int folder)> categoryPressed;
        /// A thumbnail was picked, before its picture is applied. Make-up: the category's
        /// tool is shown and given the pick, the face target made transparent.
        std::function<void(int folder, int pickedIndex)> beforePick;
        /// Kitchen: the dragged preview touched the drop zone; the pick of `folder` is being
        /// applied to applyTargets[folder] (its picture follows after the 0.4 s flight of a
        /// copy of the preview; the preview hides at once).
        std::function<void(int folder, int pickedIndex)> applied;
    };

    /// Result of touchBegan: whether the grid served the touch, and if so whether the
    /// handler is to claim it (only a kitchen pick is claimed, and a make-up pick; category
    /// buttons and paging are not).
    struct Began {
        bool handled = false;
        bool claimed = false;
    };

    /// Looks up "grid" with "up" and "down", "btn1".., and for the kitchen "selecItem",
    /// "rect" and "handP" in `sceneRoot`; makes every thumbnail. The panel, the preview and
    /// the drop marker start hidden. `layer` must outlive the grid (it is its owner) and
    /// `sceneRoot` (not null) holds the thumbnails for the scene's life.
    DecorationGrid(ActivityFrame& layer, engine::Node* sceneRoot, const DecorationGridTable& table);

    /// Category button, "up", "down", thumbnail, in this order; the first that applies wins.
    Began touchBegan(const engine::Vec2& point);
    /// Kitchen: moves the preview (not into the top band) and applies it on the drop zone.
    void touchMoved(const engine::Vec2& point);
    /// Kitchen: a preview still dragged goes back to (150, 300) and hides. True when there was
    /// one.
    bool touchEnded();

    /// Shows the current row of the current folder, every other thumbnail hidden.
    void gridFun();
    /// Hides every thumbnail and the panel.
    void gridFunOut();
    /// Puts `picture` on `target`; kinds 3, 4 and 9 fly a copy there from `source` first.
    /// The touch gate is closed until 0.5 s after the picture is set.
    void updateTexture(int kind, const std::string& picture, engine::Sprite* source,
                       engine::Sprite* target, int pickedIndex);

    /// The thumbnail of `folder`, `row`, `column`.
    engine::Sprite* thumbnail(int folder, int row, int column) const;
    /// Folder path + [ "small/" ] + (index + 1) + ".png".
    std::string picturePath(int folder, int index, bool small) const;

    // Every node pointer below is a non-owning view of a node of the activity's scene tree.
    const DecorationGridTable& table;  ///< the activity's row
    Hooks hooks;                       ///< set by the activity after construction

    engine::Node* gridPanel = nullptr;                     ///< "grid"; holds the thumbnails
    engine::Node* upArrow = nullptr;                       ///< "up", child of gridPanel
    engine::Node* downArrow = nullptr;                     ///< "down", child of gridPanel
    std::vector<engine::Node*> categoryButtons;            ///< "btn1".. in order
    int firstCategory = 0;                                 ///< button index of folder 0
    std::vector<std::string> gridFolders;                  ///< prefix + i + "/"
    std::vector<std::vector<engine::Sprite*>> thumbnails;  ///< [folder][row * columns + column]
    int currentFolder = 0;                                 ///< folder shown by the panel
    int currentRow = 0;                                    ///< row shown, shared by all folders
    std::vector<engine::Sprite*> applyTargets;             ///< one per folder, set by the activity
    engine::Node* sparkle = nullptr;                       ///< fly-in: restarted on arrival

    // Kitchen drag-and-drop.
    engine::Sprite* dragPreview = nullptr;  ///< "selecItem", the dragged small picture
    engine::Node* dropZone = nullptr;       ///< "rect", where a preview is applied
    engine::Node* dropMarker = nullptr;     ///< "handP", shown while dragging
    engine::Vec2 dropMarkerPosition;        ///< where an applied preview flies
    int pickedFolder = 0;                   ///< folder of the dragged pick
    int pickedIndex = 0;                    ///< 0-based index of the last pick in its folder
    bool itemPicked = false;                ///< a pick is being dragged...
    bool itemDragging = false;              ///< ...under the finger

    /// Where a released preview goes back to.
    static constexpr engine::Vec2 kPreviewHome{150, 300};
    /// A flying pick (updateTexture) reaches its target after this time and then says one of
    /// the pick voices 1 to kArrivalVoiceCount; the voice of the pick itself comes first.
    static constexpr double kFlySeconds = 0.7;
    static constexpr int kArrivalVoiceCount = 9;
    /// A dropped kitchen pick flies to the drop marker in kDropSeconds; kBurstDelay later the
    /// burst and a happy voice.
    static constexpr double kDropSeconds = 0.4;
    static constexpr double kBurstDelay = 0.5;
    /// The name of a dropped pick's flying copy, a sibling of the preview while it flies.
    static constexpr const char* kFlightName = "decorationFlight";

  private:
    void pressCategory(int index);
    void page(int step);
    void pick(int row, int column, const engine::Vec2& point);
    void startDrag(engine::Sprite* thumb, const engine::Vec2& point);
    void applyDrag();
    bool hits(const engine::Node* node, const engine::Vec2& point) const;
    engine::Vec2 inParentOf(const engine::Node* node, const engine::Vec2& point) const;

    ActivityFrame& layer_;
};

}  // namespace salon
