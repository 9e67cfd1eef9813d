#pragma once
// Headless link opener: applies the same checks as the real one and records, instead of
// opening, every link let through, and every refused link with its reason.

#include <string>
#include <utility>
#include <vector>

#include "engine/services/link_opener.h"

namespace engine {

class RecordingLinks : public LinkOpener {
  public:
    /// Links that passed the checks, in order.
    const std::vector<std::string>& opened() const { return opened_; }
    /// Links opened since the previous takeOpened(), in order.
    std::vector<std::string> takeOpened();
    /// Refused links with their reasons, in order.
    const std::vector<std::pair<std::string, std::string>>& refusedLinks() const {
        return refused_;
    }

  protected:
    bool launch(const std::string& url) override;
    void refused(const std::string& url, const std::string& reason) override;

  private:
    std::vector<std::string> opened_;
    std::size_t taken_ = 0;
    std::vector<std::pair<std::string, std::string>> refused_;
};

}  // namespace engine
