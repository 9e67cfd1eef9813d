#pragma once
// Opens links on a Linux desktop with xdg-open. The program is started directly (fork and
// exec), the link being its single argument, so no shell ever sees the link. The program is
// detached: opening does not wait for the browser. Without xdg-open the link is only logged.
// A desktop has no store app: a store link "market://details?id=X" opens the store's web page
// for X (engine::browserAddress, as in the browser build); other store links are refused, so
// no empty browser tab comes up for a link nothing can show.

#include <string>

#include "engine/services/link_opener.h"

namespace engine {

class DesktopLinkOpener : public LinkOpener {
  public:
    /// Opens links with `program`, looked up in PATH unless it contains a '/'.
    explicit DesktopLinkOpener(std::string program = "xdg-open");

    /// The program's full path, or "" when it is not installed.
    std::string programPath() const;

  protected:
    bool launch(const std::string& url) override;

  private:
    std::string program_;
};

}  // namespace engine
