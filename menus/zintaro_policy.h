#pragma once
// The privacy panel the main menu's privacy button opens: a framed web view with the maker's
// privacy page and a close cross. Closing writes "privacyload" true, which the main menu polls.
// A link tapped on the page opens only once a grown-up passed the parental gate (the web view
// hands it to engine::openLinkOutOfGame, where the game installed the gate).
//
// Everything on it is in the language the game speaks: the web view's words, and the page
// itself, asked for in that language ("https://host/de/privacy-mobile.html"; the English page
// when the server has none). Under the frame a row of five flags, one per language, chooses the
// language: a tapped flag speaks it from the next line on and stores it in the setting
// "language", so later launches speak it too.

#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "shared/music.h"

namespace engine {
class Menu;
class Sprite;
class Touch;
class Event;
class WebView;
}  // namespace engine

namespace salon {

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

    /// The page shown in English: the privacy address of this launch, or the maker's default.
    static std::string privacyAddress();
    /// The page in the language `code`: the English address with the language as a folder in
    /// front of its file ("https://host/de/privacy-mobile.html"); English's is the address itself.
    static std::string privacyAddress(const std::string& code);

    /// The flag of `code`, or null (for tests and the row's layout).
    engine::Sprite* flagOf(const std::string& code) const;
    /// Speaks `code` from now on, stores it, and shows the panel in it (what a flag's tap does).
    void pickLanguage(const std::string& code);

  private:
    void showLanguage();

    engine::Node* opener = nullptr;                                    // not owned
    std::vector<std::pair<std::string, engine::Sprite*>> policyFlags;  // language code, its flag
    engine::Sprite* policyPanel = nullptr;
    engine::Sprite* policyBackground = nullptr;
    engine::WebView* policyWebView = nullptr;
    engine::Sprite* policyClose = nullptr;
};

}  // namespace salon
