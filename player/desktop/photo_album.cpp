#include "player/desktop/photo_album.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/services/png_writer.h"
#include "player/desktop/xdg_places.h"

namespace salon {
namespace {

constexpr int kMaxSameSecond = 1000;  // photos of one second before giving up

// Moves `from` to `to` unless `to` exists. 0, EEXIST, or another errno.
int moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the no-replace rename: a hard link fails on a taken name too.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

std::string photoFileName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    std::strftime(name, sizeof name, "salon-%Y%m%d-%H%M%S.png", &local);
    return name;
}

std::string keepPhoto(const engine::FrameImage& image, const std::string& folder, std::time_t when,
                      std::string& error) {
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (!makeFolders(dir, error)) return "";
    std::string incoming;
    if (!engine::writePngBeside(dir + ".salon-photo.png", image, incoming, error)) return "";
    std::string base = photoFileName(when);
    base.resize(base.size() - 4);  // without ".png"
    for (int n = 1; n <= kMaxSameSecond; ++n) {
        std::string path = dir + base;
        if (n > 1) path.append("-").append(std::to_string(n));
        path += ".png";
        int result = moveWithoutReplacing(incoming, path);
        if (result == 0) return path;
        if (result != EEXIST) {
            error = "cannot keep the photo as '" + path + "': " + std::strerror(result);
            ::unlink(incoming.c_str());
            return "";
        }
    }
    ::unlink(incoming.c_str());
    error = "too many photos named '" + base + "' in '" + dir + "'";
    return "";
}

}  // namespace salon
