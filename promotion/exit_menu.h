#pragma once
// The quit dialog that the back key opens. Hidden until the back key is released; a second
// back key or "no" hides it, "yes" ends the app. While shown, the touch gate is closed and
// the dialog is the top modal overlay (docs/overlays.md): drawn over whatever is open, the
// only one to hear touches (its "yes" and "no") and the back key.

#include "engine/core/event.h"
#include "engine/core/event_listener.h"
#include "engine/core/layer.h"

namespace engine {
class EventListenerKeyboard;
class Menu;
class Timeline;
class Touch;
}  // namespace engine

namespace salon {

class exitMenu : public engine::Layer {
  public:
    /// Builds a dialog for `layer` (the host, not owned); `menu` (may be null) is disabled
    /// while the dialog shows. Autoreleased; null when the build fails.
    static exitMenu* createExitMenu(engine::Menu* menu, engine::Node* layer);
    static exitMenu* create(engine::Menu* menu, engine::Node* layer) {
        return createExitMenu(menu, layer);
    }

    bool init(engine::Menu* menu, engine::Node* layer);
    using engine::Layer::init;
    void loadDefault();
    void onEnterTransitionDidFinish() override {}
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    bool isShown() const { return dialogShown; }
    /// Removes the back-key listener with the dialog, so that it never outlives it.
    void cleanup() override;
    ~exitMenu() override;

  private:
    void hideDialog(bool byBackKey);

    engine::Node* hostLayer = nullptr;  // not owned
    engine::Menu* hostMenu = nullptr;   // not owned
    engine::Node* backdropNode = nullptr;
    engine::Node* dialogNode = nullptr;
    engine::Timeline* dialogTimeline = nullptr;  // runs on dialogNode
    engine::Node* textNode = nullptr;
    engine::Node* yesButton = nullptr;
    engine::Node* noButton = nullptr;
    bool dialogShown = false;
    engine::RefPtr<engine::EventListenerKeyboard>
        keyListener;  // fixed priority, not tied to the layer
};

}  // namespace salon
