/*
 * Compares the peak memory of a played game round with that of a bare SDL program holding the same
 * pictures. measurePeakMemory first runs the game child, which prints its peak and then the
 * picture paths of its heaviest frame. The parent writes those paths to a temporary file and hands
 * it to the plain child, so the game child must finish first. The children are separate processes
 * because a peak resident set never goes down, and one side's would hide the other's.
 */
#include "bench/game/peak_memory.h"

#include <SDL.h>
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "bench/game/bench_session.h"
#include "bench/game/child_process.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "tests/game/support/rounds/whole_game.h"

namespace bench {
namespace {

constexpr const char* kGame = "--play-memory";
constexpr const char* kPlain = "--held-pictures-memory";

// Walks the tree depth first. The set keeps a texture shared by several sprites from being counted
// more than once.
void collect(engine::Node* node, std::set<engine::Texture*>& held) {
    if (!node) return;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
        if (engine::Texture* t = sprite->getTexture()) held.insert(t);
    for (engine::Node* child : node->getChildren()) collect(child, held);
}

// Plays the round and prints its peak resident set, then the full path of every picture of
// the heaviest frame, one a line.
int gameChild() {
    GameSession game;
    engine::SdlOffscreen target(960, 640);
    game.director.setRenderBackend(target.renderer());
    std::size_t heaviest = 0;
    std::vector<std::string> pictures;
    game.director.addFrameHook(engine::FramePhase::AfterDraw, [&] {
        std::set<engine::Texture*> held;
        collect(game.director.getRunningScene(), held);
        // During a transition the outgoing scene still holds its pictures, so both trees count
        // towards the frame.
        collect(game.director.getOutgoingScene(), held);
        std::size_t bytes = 0;
        for (engine::Texture* t : held)
            bytes += std::size_t(t->width()) * std::size_t(t->height()) * 4;
        // On a tie the earlier frame stays. Paths are copied out as strings, so no texture pointer
        // is kept after the hook returns.
        if (bytes <= heaviest) return;
        heaviest = bytes;
        pictures.clear();
        for (engine::Texture* t : held)
            pictures.push_back(engine::FileLookup::instance().fullPathFor(t->path()));
    });
    game.launchToMainMenu();
    game::test::playWholeGame(game);
    // target is destroyed before game, being declared later, so the director must let go of its
    // renderer first.
    game.director.setRenderBackend(nullptr);
    std::printf("%ld\n", peakRssKiB());
    for (const std::string& p : pictures) std::printf("%s\n", p.c_str());
    return 0;
}

// Holds every picture listed in `listFile` as an SDL texture and prints its peak resident set.
int plainChild(const std::string& listFile) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) return 1;
    std::ifstream in(listFile);
    std::vector<SDL_Texture*> textures;
    for (std::string path; std::getline(in, path);) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) continue;
        image.format = PNG_FORMAT_RGBA;
        // Freed at the end of each pass, so at most one decoded copy exists beside the textures.
        // Otherwise the peak would count every picture twice.
        std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) continue;
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              int(image.width), int(image.height));
        if (!t) continue;
        SDL_UpdateTexture(t, nullptr, pixels.data(), int(PNG_IMAGE_ROW_STRIDE(image)));
        textures.push_back(t);
    }
    SDL_RenderClear(renderer);
    for (SDL_Texture* t : textures)
        SDL_RenderCopy(renderer, t, nullptr, nullptr);  // every one drawn once
    SDL_RenderPresent(renderer);
    std::printf("%ld\n", peakRssKiB());
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return 0;
}

}  // namespace

PeakMemory measurePeakMemory() {
    PeakMemory m;
    std::istringstream game(runChild({kGame}));
    std::string line;
    // The first line is the peak and the rest are paths; this read must come before the path loop.
    // A child that printed nothing gives 0 KiB and no pictures.
    std::getline(game, line);
    m.gameKiB = std::atof(line.c_str());
    // The process id keeps benchmarks running at the same time from sharing a list file.
    std::string listFile =
        (std::filesystem::temp_directory_path() / ("salon-held-" + std::to_string(::getpid())))
            .string();
    {
        std::ofstream list(listFile);
        for (std::string path; std::getline(game, path);) {
            if (path.empty()) continue;
            list << path << '\n';
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            // Only the header is read here, for the dimensions, so the image has to be freed by
            // hand. A path whose header cannot be read still counts in pictures but adds no bytes.
            if (png_image_begin_read_from_file(&image, path.c_str())) {
                m.pictureBytes += std::size_t(image.width) * image.height * 4;
                png_image_free(&image);
            }
            ++m.pictures;
        }
    }
    // The block above has closed the list by now, so the child finds it fully written.
    m.plainKiB = std::atof(runChild({kPlain, listFile}).c_str());
    std::remove(listFile.c_str());
    return m;
}

bool isPeakMemoryMode(const std::string& mode) {
    return mode == kGame || mode == kPlain;
}

// The game mode ignores argument; the plain mode takes it as the path of the picture list.
int peakMemoryChild(const std::string& mode, const std::string& argument) {
    return mode == kGame ? gameChild() : plainChild(argument);
}

}  // namespace bench
