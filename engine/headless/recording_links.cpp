/*
 * Keeps launched and refused links in two lists, opening nothing; takeOpened() copies the links
 * past taken_, then moves that index to the end.
 */
#include "engine/headless/recording_links.h"

namespace engine {

std::vector<std::string> RecordingLinks::takeOpened() {
    std::vector<std::string> fresh(opened_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                   opened_.end());
    taken_ = opened_.size();
    return fresh;
}

bool RecordingLinks::launch(const std::string& url) {
    opened_.push_back(url);
    return true;
}

void RecordingLinks::refused(const std::string& url, const std::string& reason) {
    refused_.emplace_back(url, reason);
}

}  // namespace engine
