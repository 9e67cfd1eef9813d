/*
 * Turns settings keys into a promoted game ready to draw. The key builders pick which settings
 * describe a game, and readPromotedGame follows the picture key to a file, which
 * loadPromotedPicture checks and decodes into a texture. promotedGameSource reads the same keys
 * but only stamps the file, so a caller can compare two strings instead of decoding again. No
 * state is kept between calls.
 */
#include "player/host_shell/house_ads.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/png_decoder.h"
#include "engine/services/settings_store.h"
#include "promotion/picture_bounds.h"
#include "shared/settings_keys.h"

namespace salon {
namespace {

/// Largest promoted picture file read (a kept picture is far smaller).
constexpr std::streamoff kMaxPictureFileBytes = 8 << 20;

}  // namespace

HouseAdKeys bannerGameKeys() {
    return {keys::gameName.at(0), keys::ImagePathgameName.at(0), keys::BiggBannerlinkget.at(0)};
}

HouseAdKeys moreAppsGameKeys(int index) {
    const auto i = std::size_t(index);
    return {keys::moregameName.at(i), keys::ImagePathmoregameName.at(i),
            keys::moregamelinkget.at(i)};
}

std::string promotedGameSource(const engine::SettingsStore& store, const HouseAdKeys& keys) {
    const std::string path = settings::read(store, keys.picture);
    std::string source =
        settings::read(store, keys.name) + '\n' + settings::read(store, keys.link) + '\n' + path;
    struct stat st {};
    // A missing file just leaves the stamp out, so its arrival changes the string. A file of 2048
    // bytes stamped 100 s and 5 ns adds "2048 100.5": good for comparing, not a decimal time.
    if (!path.empty() && ::stat(path.c_str(), &st) == 0)
        source += '\n' + std::to_string(st.st_size) + ' ' + std::to_string(st.st_mtim.tv_sec) +
                  '.' + std::to_string(st.st_mtim.tv_nsec);
    return source;
}

PromotedGame readPromotedGame(const engine::SettingsStore& store, const HouseAdKeys& keys,
                              std::string& why) {
    PromotedGame game;
    const std::string path = settings::read(store, keys.picture);
    if (path.empty()) {
        why = "no picture has been downloaded (\"" + keys.picture.name + "\" is not set)";
        return game;
    }
    game.picture = loadPromotedPicture(path, why);
    // The loader has already filled `why`. Name and link are still unread here, so a game without
    // a picture comes back wholly empty.
    if (!game.picture) return game;
    game.name = settings::read(store, keys.name);
    game.link = settings::read(store, keys.link);
    return game;
}

engine::RefPtr<engine::Texture> loadPromotedPicture(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "the picture '" + path + "' is not there";
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg() gives -1 and so is reported as empty. The limit itself, 8388608 bytes,
    // still passes.
    if (size <= 0 || size > kMaxPictureFileBytes) {
        why = "the picture '" + path + "' is " + (size <= 0 ? "empty" : "too large a file");
        return nullptr;
    }
    in.seekg(0);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    engine::PngDecoder png;
    engine::ImageInfo info;
    std::string error;
    // The header is read first so that an oversized picture is turned away before its pixels are
    // unpacked.
    if (!png.readInfo(bytes.data(), bytes.size(), info, error)) {
        why = "the picture '" + path + "' cannot be read: " + error;
        return nullptr;
    }
    if (info.width > kMaxPromotedPictureSide || info.height > kMaxPromotedPictureSide) {
        why = "the picture '" + path + "' of " + std::to_string(info.width) + "x" +
              std::to_string(info.height) + " is larger than a promoted picture is kept";
        return nullptr;
    }
    engine::DecodedImage image;
    if (!png.decode(bytes.data(), bytes.size(), image, error)) {
        why = "the picture '" + path + "' is damaged: " + error;
        return nullptr;
    }
    return engine::RefPtr<engine::Texture>(
        engine::Texture::createWithPixels(path, image.width, image.height, std::move(image.rgba)));
}

}  // namespace salon
