#pragma once
// Shows the pages of the game's web views (the privacy page) as iframes over the canvas, at
// the rectangle the view's page takes in design space. An iframe follows its view every frame
// it is drawn; one whose view was not drawn in a frame is hidden, and removed with the view.
// The iframe is sandboxed with nothing allowed (no scripts, no pop-ups, no navigation of the
// game's page): every way out of the game goes through the link opener.
//
//   WebPagePresenter pages;          // installs itself as the web views' presenter
//   director.addFrameHook(FramePhase::End, [&] { pages.frameEnded(); });

#include <map>
#include <string>

#include "engine/services/web_view.h"

namespace engine {

class WebPagePresenter : public WebViewPresenter {
  public:
    WebPagePresenter();
    ~WebPagePresenter() override;

    void present(const WebView& view, const std::string& url, const Rect& pageRect) override;
    void dismiss(const WebView& view) override;
    /// Hides the iframes of views not drawn since the last call.
    void frameEnded();
    /// Iframes shown now.
    std::size_t shownCount() const;

  private:
    struct Frame {
        int key = 0;
        bool drawn = false;
        bool shown = false;
    };
    std::map<const WebView*, Frame> frames_;
    int nextKey_ = 0;
};

}  // namespace engine
