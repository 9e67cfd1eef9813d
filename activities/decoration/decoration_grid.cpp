/*
 * Turns touches on a panel of thumbnails into a picture on a target sprite. The constructor builds
 * all the thumbnails hidden, and touchBegan then routes a touch to a category press, a page step
 * or a pick, which share currentFolder and currentRow. The table decides how a pick goes on:
 * updateTexture puts the picture on the target, with or without a flight, while startDrag hands
 * over to touchMoved and touchEnded, which apply the pick or send the preview home. The
 * constructor fills applyTargets with nulls, so the activity has to set the targets before the
 * first pick.
 */
#include "activities/decoration/decoration_grid.h"

#include "activities/frame/activity_frame.h"
#include "engine/assets/particle_system.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/sprite.h"
#include "shared/touch_target.h"

namespace salon {

using namespace engine;

namespace {
constexpr int kThumbnailZ = 3;
constexpr int kFlySpriteZ = 5;
constexpr float kFlyStartScale = 0.3f;
constexpr float kFlyEndScale = 0.6f;
constexpr double kGateAfterPicture = 0.5;
constexpr double kReleaseSeconds = 0.25;

/// Kinds of updateTexture whose picture flies to its target.
bool fliesIn(int kind) {
    // pick passes the folder index as the kind, so of the make-up folders 0 to 3 only folder 3
    // flies; 4 and 9 matter to direct callers of updateTexture.
    return kind == 3 || kind == 4 || kind == 9;
}

std::string randomVoice(const char* folder, int low, int high) {
    // The folder must end in a slash: "sounds/expressions/" and a draw of 4 give
    // "sounds/expressions/4.mp3".
    return std::string(folder) + std::to_string(randomInRange(low, high)) + ".mp3";
}

Node* child(Node* parent, const char* name, const char* owner) {
    // A missing child, or a null parent, is logged and comes back as null, so each user of the
    // result has to allow for null.
    Node* found = parent ? parent->getChildByName(name) : nullptr;
    if (!found) logWarning("decoration grid: \"%s\" has no child \"%s\"", owner, name);
    return found;
}
}  // namespace

DecorationGrid::DecorationGrid(ActivityFrame& layer, Node* sceneRoot,
                               const DecorationGridTable& table)
    : table(table), layer_(layer) {
    gridPanel = child(sceneRoot, "grid", "scene");
    if (!gridPanel && sceneRoot) {
        // An empty stand-in keeps the thumbnails owned; nothing of the grid shows.
        gridPanel = Node::create();
        sceneRoot->addChild(gridPanel);
    }
    if (gridPanel) gridPanel->setVisible(false);
    upArrow = child(gridPanel, "up", "grid");
    downArrow = child(gridPanel, "down", "grid");
    // A missing button stays in the list as null, so that position i - 1 still belongs to "btn" +
    // i; hits counts a null node as a miss.
    for (int i = 1; i <= table.categoryButtonCount; ++i)
        categoryButtons.push_back(child(sceneRoot, ("btn" + std::to_string(i)).c_str(), "scene"));
    if (table.sparkleChild) sparkle = child(sceneRoot, table.sparkleChild, "scene");

    const int perFolder = table.rowCount * table.columnCount;
    for (int f = 0; f < table.folderCount; ++f) {
        gridFolders.push_back(table.folderPrefix + std::to_string(f) + "/");
        std::vector<Sprite*>& folder = thumbnails.emplace_back();
        for (int n = 0; n < perFolder; ++n) {
            Sprite* thumb = Sprite::create(picturePath(f, n, true));
            // The rows share the same slots, so only the column counts here: with 3 columns, n = 4
            // is row 1, column 1 and goes to slotPositions[1]. The table needs at least
            // columnCount positions.
            thumb->setPosition(table.slotPositions[n % table.columnCount]);
            thumb->setTag(n);
            thumb->setVisible(false);
            if (gridPanel) gridPanel->addChild(thumb, kThumbnailZ);
            folder.push_back(thumb);  // owned by gridPanel
        }
    }
    // One null per folder keeps the index valid until the activity sets its targets. A list
    // assigned later needs an entry for each folder too, since it is indexed without a check.
    applyTargets.assign(table.folderCount, nullptr);

    if (table.application == PickApplication::DragAndDrop) {
        dragPreview = dynamic_cast<Sprite*>(child(sceneRoot, "selecItem", "scene"));
        dropZone = child(sceneRoot, "rect", "scene");
        dropMarker = child(sceneRoot, "handP", "scene");
        if (dragPreview) dragPreview->setVisible(false);
        if (dropMarker) {
            dropMarker->setVisible(false);
            // Read once, so moving the marker later does not change where picks fly. applyDrag
            // uses it as a position in the preview's parent, which fits because both nodes are
            // looked up under sceneRoot.
            dropMarkerPosition = dropMarker->getPosition();
        }
    }
}

Sprite* DecorationGrid::thumbnail(int folder, int row, int column) const {
    // Neither index is checked. With 3 columns, row 2 and column 1 give 2 * 3 + 1 = 7.
    return thumbnails[folder][row * table.columnCount + column];
}

std::string DecorationGrid::picturePath(int folder, int index, bool small) const {
    // Indexes count from 0 but the file names from 1: with the prefix "makeUp/item_", folder 2,
    // index 4 and small give "makeUp/item_2/small/5.png".
    return table.folderPrefix + std::to_string(folder) + "/" + (small ? "small/" : "") +
           std::to_string(index + 1) + ".png";
}

Vec2 DecorationGrid::inParentOf(const Node* node, const Vec2& point) const {
    // The point goes by way of world space because the node's parent may be placed or scaled
    // differently from the layer. A node without a parent gets the world point itself.
    Vec2 world = layer_.convertToWorldSpace(point);
    const Node* parent = node->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

bool DecorationGrid::hits(const Node* node, const Vec2& point) const {
    return node && touches(node, layer_.convertToWorldSpace(point));
}

void DecorationGrid::gridFun() {
    for (auto& folder : thumbnails)
        for (Sprite* thumb : folder) thumb->setVisible(false);
    // touchBegan tests thumbnails for visibility, so showing this one row also decides what can be
    // picked.
    for (int c = 0; c < table.columnCount; ++c)
        thumbnail(currentFolder, currentRow, c)->setVisible(true);
}

void DecorationGrid::gridFunOut() {
    // currentFolder and currentRow are left alone, so the next category press opens on the row
    // last shown.
    for (auto& folder : thumbnails)
        for (Sprite* thumb : folder) thumb->setVisible(false);
    if (gridPanel) gridPanel->setVisible(false);
}

DecorationGrid::Began DecorationGrid::touchBegan(const Vec2& point) {
    // The buttons are tested before the panel's visibility, since a press on one of them is what
    // opens the panel.
    for (int i = 0; i < static_cast<int>(categoryButtons.size()); ++i) {
        if (hits(categoryButtons[i], point)) {
            pressCategory(i);
            return {true, false};
        }
    }
    // The arrows and thumbnails are on screen only while the panel is open; a closed panel
    // lets the touch through to whatever lies at those places.
    if (!gridPanel || !gridPanel->isVisible()) return {};
    if (upArrow && upArrow->isVisible() && hits(upArrow, point)) {
        page(+1);
        return {true, false};
    }
    if (downArrow && downArrow->isVisible() && hits(downArrow, point)) {
        page(-1);
        return {true, false};
    }
    for (int r = 0; r < table.rowCount; ++r) {
        for (int c = 0; c < table.columnCount; ++c) {
            Sprite* thumb = thumbnail(currentFolder, r, c);
            // Thumbnails of different rows lie on top of each other, so visibility tells them
            // apart: with 3 columns, indexes 1, 4 and 7 share one slot.
            if (thumb->isVisible() && hits(thumb, point)) {
                pick(r, c, point);
                return {true, true};
            }
        }
    }
    return {};
}

void DecorationGrid::pressCategory(int index) {
    const bool kitchen = table.application == PickApplication::DragAndDrop;
    if (kitchen) layer_.stopFingerTrail();
    layer_.playEffect(table.categorySound, false);
    if (kitchen && dropMarker) dropMarker->setVisible(false);
    // With firstCategory 1, button index 3 opens folder 2. The result indexes thumbnails
    // unchecked, so it must be an existing folder. It is set before the hook, which can therefore
    // already read the new currentFolder.
    currentFolder = index - firstCategory;
    if (hooks.categoryPressed) hooks.categoryPressed(currentFolder);
    if (gridPanel) gridPanel->setVisible(true);
    gridFun();
}

void DecorationGrid::page(int step) {
    if (table.pagingSound) layer_.playEffect(table.pagingSound, false);
    // Adding rowCount keeps the left side of % from going negative. With 4 rows, down from row 0
    // gives (0 - 1 + 4) % 4 = 3, and up from row 3 gives (3 + 1 + 4) % 4 = 0.
    currentRow = (currentRow + step + table.rowCount) % table.rowCount;
    gridFun();
}

void DecorationGrid::pick(int row, int column, const Vec2& point) {
    // Set before the hook and startDrag, which work with this pick. With 3 columns, row 1 and
    // column 2 give index 5.
    pickedIndex = row * table.columnCount + column;
    Sprite* thumb = thumbnail(currentFolder, row, column);
    if (hooks.beforePick) hooks.beforePick(currentFolder, pickedIndex);
    layer_.playVoice(randomVoice(table.pickVoiceFolder, 1, table.pickVoiceCount).c_str());
    if (table.application == PickApplication::FlyIn)
        updateTexture(currentFolder, picturePath(currentFolder, pickedIndex, false), thumb,
                      applyTargets[currentFolder], pickedIndex);
    else
        startDrag(thumb, point);
    // The panel closes after each pick, even when updateTexture gave up for want of a target.
    gridFunOut();
}

void DecorationGrid::updateTexture(int kind, const std::string& picture, Sprite* source,
                                   Sprite* target, int) {
    if (!source || !target) {
        logWarning("decoration grid: no %s for a pick of kind %d", source ? "target" : "source",
                   kind);
        return;
    }
    // The flying sprite becomes a child of the layer, while source and target hang under parents
    // of their own, so both ends are converted to the layer's space. Both sprites need a parent.
    Vec2 from =
        layer_.convertToNodeSpace(source->getParent()->convertToWorldSpace(source->getPosition()));
    Vec2 to =
        layer_.convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()));
    layer_.playEffect("star-particles-2.mp3", false);

    Sprite* flySprite = Sprite::create(picture);
    flySprite->setName("flySprite");
    flySprite->setPosition(from);
    flySprite->setScale(kFlyStartScale);
    layer_.addChild(flySprite, kFlySpriteZ);
    // The gate closes only after the null check above, so an early return cannot leave it shut.
    // From here on putOn is what opens it again.
    layer_.disableSceneTouch();

    ActivityFrame* layer = &layer_;
    // Finish: the picture goes on, and the gate opens again half a second later.
    auto putOn = [layer, target, picture] {
        target->setVisible(true);
        target->setTexture(picture);
        // The wait runs on the layer because the flying sprite is removed right after putOn.
        // Stopping the layer's actions during that half second would also cancel the opening of
        // the gate.
        layer->runAction(
            Sequence::create({DelayTime::create(kGateAfterPicture),
                              CallFunc::create([layer] { layer->enableSceneTouch(); })}));
    };
    if (!fliesIn(kind)) {
        putOn();
        flySprite->removeFromParent();
        return;
    }
    // Copies of the members let the callbacks do without the grid itself; the layer, the target
    // and the sparkle still have to live until the flight is over.
    Node* shine = sparkle;
    const char* voices = table.pickVoiceFolder;
    auto arrive = CallFunc::create([layer, target, shine, voices] {
        layer->playVoice(randomVoice(voices, 1, kArrivalVoiceCount).c_str());
        if (shine) {
            shine->setVisible(true);
            if (auto* particles = dynamic_cast<ParticleSystem*>(shine)) particles->resetSystem();
        }
        // Brings back a target that the make-up's beforePick hook made transparent, just before
        // putOn gives it the new picture.
        target->setOpacity(255);
    });
    auto flight = Spawn::create(
        {MoveTo::create(kFlySeconds, to), ScaleTo::create(kFlySeconds, kFlyEndScale)});
    // The order matters: voice and sparkle on arrival, then the target's picture, and only then
    // does the flying copy go, so the picture never drops out in between. The gate stays closed
    // for 0.7 + 0.5 = 1.2 s.
    flySprite->runAction(Sequence::create(
        {EaseCubicInOut::create(flight), arrive, CallFunc::create(putOn), RemoveSelf::create()}));
}

void DecorationGrid::startDrag(Sprite* thumb, const Vec2& point) {
    // Set even when there is no preview, but touchMoved and touchEnded also ask for itemDragging,
    // which is set only at the end, so a pick without a preview does nothing more.
    itemPicked = true;
    // Kept apart from currentFolder, which a later category press changes.
    pickedFolder = currentFolder;
    if (!dragPreview) return;
    dragPreview->setTexture(picturePath(pickedFolder, pickedIndex, true));
    dragPreview->setPosition(inParentOf(dragPreview, point));
    dragPreview->setVisible(true);
    if (dropMarker) dropMarker->setVisible(true);
    layer_.playEffect("sounds/selection.mp3", false);
    itemDragging = true;
}

void DecorationGrid::touchMoved(const Vec2& point) {
    if (!itemPicked || !itemDragging || !dragPreview) return;
    if (!ActivityFrame::isInTopBand(dragPreview->getPosition()))
        dragPreview->setPosition(inParentOf(dragPreview, point));
    layer_.stopFingerTrail();
    // Each bounding box is in its own parent's space; they can be compared because both nodes are
    // children of sceneRoot. applyDrag clears the flags, so further moves of the same touch do not
    // apply the pick again.
    if (dropZone && dragPreview->getBoundingBox().intersectsRect(dropZone->getBoundingBox()))
        applyDrag();
}

void DecorationGrid::applyDrag() {
    const int folder = pickedFolder;
    const int index = pickedIndex;
    if (hooks.applied) hooks.applied(folder, index);
    itemPicked = false;
    itemDragging = false;
    if (dropMarker) dropMarker->setVisible(false);

    Sprite* target = applyTargets[folder];
    std::string picture = picturePath(folder, index, false);
    ActivityFrame* layer = &layer_;
    // A copy of the preview flies to the dish, so that the preview is free at once for the
    // next pick: a pick made during the flight stays under the finger.
    Sprite* flight = Sprite::create(picturePath(folder, index, true));
    flight->setName(kFlightName);
    flight->setPosition(dragPreview->getPosition());
    flight->setScale(dragPreview->getScaleX(), dragPreview->getScaleY());
    flight->setAnchorPoint(dragPreview->getAnchorPoint());
    // The copy joins the preview's parent at the same depth, so the preview's position and
    // dropMarkerPosition hold for it unchanged.
    dragPreview->getParent()->addChild(flight, dragPreview->getLocalZOrder());
    dragPreview->setVisible(false);
    // The picture is set after 0.4 s, and the burst follows at 0.4 + 0.5 = 0.9 s. The copy is only
    // hidden at first because it runs this very sequence; removing it earlier would cut off the
    // burst.
    flight->runAction(Sequence::create({
        MoveTo::create(kDropSeconds, dropMarkerPosition),
        CallFunc::create([target, picture] {
            if (!target) return;
            target->setTexture(picture);
            target->setVisible(true);
        }),
        Hide::create(),
        DelayTime::create(kBurstDelay),
        CallFunc::create([layer] {
            layer->completionBurst();
            layer->playVoice(randomVoice("sounds/expressions/", 0, 8).c_str());
        }),
        RemoveSelf::create(),
    }));
}

bool DecorationGrid::touchEnded() {
    // After applyDrag this flag is already false, so lifting the finger does not send an applied
    // pick home.
    if (!itemDragging) return false;
    // The gate stays closed while the preview glides home, so that no new pick takes it over on
    // the way; the callback below opens it after the same 0.25 s.
    layer_.disableSceneTouch();
    layer_.stopAllEffect();
    itemPicked = false;
    itemDragging = false;
    if (dropMarker) dropMarker->setVisible(false);
    if (dragPreview) dragPreview->runAction(MoveTo::create(kReleaseSeconds, kPreviewHome));
    ActivityFrame* layer = &layer_;
    Sprite* preview = dragPreview;
    layer_.runAction(
        Sequence::create({DelayTime::create(kReleaseSeconds), CallFunc::create([layer, preview] {
                              if (preview) preview->setVisible(false);
                              layer->enableSceneTouch();
                          })}));
    return true;
}

}  // namespace salon
