#pragma once
// The privacy panel the main menu's privacy button opens: a framed web view with the maker's
// privacy page and a close cross. Closing writes "privacyload" true, which the main menu polls.
// A link tapped on the page opens only once a grown-up passed the parental gate (the web view
// hands it to engine::openLinkOutOfGame, where the game installed the gate).

#include "shared/music.h"
#include "engine/core/layer.h"

namespace engine {
class Menu;
class Sprite;
class Touch;
class Event;
class WebView;
}  // namespace engine

class zintaroPolicy : public engine::Layer, public Music {
public:
    /// A panel opened by `layer` (kept, not used); `menu`, when given, is disabled and hidden.
    static zintaroPolicy* createzintaroPolicy(engine::Menu* menu, engine::Node* layer);
    static zintaroPolicy* create() { return createzintaroPolicy(nullptr, nullptr); }
    bool init(engine::Menu* menu, engine::Node* layer);
    using engine::Layer::init;
    /// Builds the visible panel; the opener adds the panel to itself first.
    void showpolicyBg();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    /// The page shown: the privacy address of this launch, or the maker's default.
    static std::string privacyAddress();

private:
    engine::Node* opener = nullptr;  // not owned
    engine::Sprite* policyPanel = nullptr;
    engine::Sprite* policyBackground = nullptr;
    engine::WebView* policyWebView = nullptr;
    engine::Sprite* policyClose = nullptr;
};
