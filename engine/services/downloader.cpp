/*
 * Decides whether a download task may run, and passes finished tasks to the handlers. checkTask
 * compares text only and returns the first problem it meets, or an empty string.
 */
#include "engine/services/downloader.h"

namespace engine {

std::string Downloader::checkTask(const DownloadTask& task, const DownloadLimits& limits) {
    std::string urlProblem = checkFetchableUrl(task.url);
    if (!urlProblem.empty()) return urlProblem;
    const std::string& path = task.destinationPath;
    if (path.empty() || path.front() != '/') return "the destination is not an absolute path";
    if (path.back() == '/') return "the destination names a directory";
    for (char ch : path) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return "the destination holds a control character";
    }
    // Every part between separators must be a plain name.
    std::size_t start = 1;
    // Walks the parts between slashes: "/a//b" gives "a", then an empty part at index 3, and is
    // refused. After the last part start is size + 1, which ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return "the destination has an empty, \".\" or \"..\" part";
        }
        start = end + 1;
    }
    if (!limits.allowedDirectory.empty()) {
        std::string dir = limits.allowedDirectory;
        // The closing slash keeps sibling names out: with "/data" allowed, "/data2/x" does not
        // begin with "/data/".
        if (dir.back() != '/') dir += '/';
        if (path.compare(0, dir.size(), dir) != 0 || path.size() == dir.size()) {
            return "the destination is outside " + dir;
        }
    }
    return {};
}

void Downloader::reportSuccess(const DownloadTask& task) {
    // A copy: the handler may replace itself while it runs.
    DownloadSuccessHandler handler = onSuccess_;
    if (handler) handler(task);
}

void Downloader::reportError(const DownloadTask& task, const DownloadError& error) {
    // Copied for the same reason as in reportSuccess; an empty handler drops the failure.
    DownloadErrorHandler handler = onError_;
    if (handler) handler(task, error);
}

}  // namespace engine
