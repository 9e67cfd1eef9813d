#pragma once
// Links out of the game in the browser: a checked link (LinkOpener::open lets through store
// links and https only) opens in a new tab, without an opener or a referrer. A browser has no
// store app, so a store link "market://details?id=X" opens the store's web page for X; other
// store links are refused (engine::browserAddress, as on the desktop).

#include <string>

#include "engine/services/link_opener.h"

namespace engine {

class WebLinkOpener : public LinkOpener {
  protected:
    bool launch(const std::string& url) override;
};

}  // namespace engine
