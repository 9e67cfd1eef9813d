// Loading a set of pictures through the texture cache, with the size read from the header
// only (what a headless run pays), lazily then decoded (what a drawing run pays) and decoded
// eagerly, each against plain libpng decoding of the same files timed in the same iterations:
// the "vs_libpng" counter is cache time over libpng time.
//
// Two sets: the pictures of the committed pack, and a scene-sized set written at start-up
// (one 960x640 background, six 300x400 characters, twelve 120x120 tools).

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/file_lookup.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A file's path is root + name by plain joining, so root has to end in a slash.
struct PictureSet {
    std::string root;                // resource root
    std::vector<std::string> names;  // relative to the root
};

// A picture with flat regions, outlines and gradients, roughly like the pack's art.
void writeArtLikePng(const std::string& path, int w, int h, int seed) {
    // Four bytes a pixel in RGBA order, rows packed without padding. The size_t cast keeps the
    // product from being computed in int.
    std::vector<uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
            int dx = x - w / 2, dy = y - h / 2;
            // Squared distances avoid a square root. For a 120x120 picture edge is 40 * 40 = 1600,
            // a circle of radius 40, and the outline takes squared distances within 240 of it, a
            // ring about 6 pixels wide.
            long r2 = long(dx) * dx + long(dy) * dy, edge = long(w / 3) * (h / 3);
            bool outline = std::labs(r2 - edge) < w * 2;
            bool inside = r2 < edge;
            // The outline is tested first because the ring overlaps the disc. Each formula stays
            // within a byte: red inside is 200 to 254 (213 for seed 1), and outside it falls from
            // 253 at the top row to 234 at the bottom of a 640-row picture.
            p[0] = outline  ? 61
                   : inside ? uint8_t(200 + (seed * 13) % 55)
                            : uint8_t(253 - y * 20 / h);
            p[1] = outline ? 43 : inside ? uint8_t(100 + (x * 60) / w) : 226;
            p[2] = outline ? 79 : inside ? uint8_t(145 + seed % 50) : 228;
            p[3] = 255;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
        std::fprintf(stderr, "bench: cannot write %s\n", path.c_str());
}

const PictureSet& packSet() {
    // Built on the first call and kept for the process. The benchmarks pass the set as an
    // argument, so the directory walk is over before their timed loop starts.
    static PictureSet set = [] {
        PictureSet s;
        s.root = std::string(SALON_SOURCE_DIR) + "/resources/";
        for (const auto& e : fs::recursive_directory_iterator(s.root))
            if (e.is_regular_file() && e.path().extension() == ".png")
                s.names.push_back(fs::relative(e.path(), s.root).generic_string());
        // Directory iteration has no specified order; sorting makes each run load the files in the
        // same sequence.
        std::sort(s.names.begin(), s.names.end());
        return s;
    }();
    return set;
}

const PictureSet& sceneSet() {
    // The files are written on the first call, again ahead of the timed loop. Together they hold
    // 1,507,200 pixels, which is 6,028,800 bytes as RGBA.
    static PictureSet set = [] {
        PictureSet s;
        s.root = (fs::temp_directory_path() / "salon-bench-pictures").string() + "/";
        fs::create_directories(s.root);
        auto add = [&](const std::string& name, int w, int h, int seed) {
            writeArtLikePng(s.root + name, w, h, seed);
            s.names.push_back(name);
        };
        add("bg.png", 960, 640, 1);
        // Seeds run from 2 to 7 here and from 9 to 20 for the tools, so no two pictures share the
        // same fill colour.
        for (int i = 0; i < 6; ++i) add("char" + std::to_string(i) + ".png", 300, 400, i + 2);
        for (int i = 0; i < 12; ++i) add("tool" + std::to_string(i) + ".png", 120, 120, i + 9);
        return s;
    }();
    return set;
}

// Plain libpng: read and decode every file of the set into RGBA.
std::size_t decodeWithLibpng(const PictureSet& set) {
    std::size_t bytes = 0;
    for (const std::string& name : set.names) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, (set.root + name).c_str())) continue;
        // The format is set after the header is read and before PNG_IMAGE_SIZE, which works out
        // the buffer size from it. Set later, the buffer could be too small for four channels.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) bytes += rgba.size();
        // Keeps the compiler from treating the decoded pixels as unused.
        benchmark::DoNotOptimize(rgba.data());
    }
    return bytes;
}

// HeaderOnly and LazyThenDecode both run the cache lazily; they differ only in the ensurePixels()
// call inside the loop.
enum class Mode { HeaderOnly, LazyThenDecode, Eager };

// Every iteration does the cache pass and then the libpng pass over the same names, so a slow
// spell of the machine tends to weigh on both sides of the ratio. Only the cache pass is reported
// as the benchmark's time.
void loadThroughCache(benchmark::State& state, const PictureSet& set, Mode mode) {
    engine::setLogToStderr(false);
    // A local lookup and cache keep the shared instances out of the measurement. The lookup is
    // declared first, so it is destroyed after the cache built on it.
    engine::FileLookup files;
    files.setResourceRoot(set.root);
    files.setSearchPaths({"Armatures", "misc", "scenes", "sounds"});
    engine::TextureCache cache(files);
    cache.setDecoding(mode == Mode::Eager ? engine::TextureDecoding::Eager
                                          : engine::TextureDecoding::Lazy);
    double cacheSeconds = 0, libpngSeconds = 0;
    std::size_t pixelBytes = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        cache.removeAllTextures();
        for (const std::string& name : set.names) {
            engine::Texture* t = cache.textureForPath(name);
            if (t && mode == Mode::LazyThenDecode) t->ensurePixels();
            benchmark::DoNotOptimize(t);
        }
        // Read while the textures are still cached, since the next line empties the cache.
        pixelBytes = cache.fullByteSize();
        cache.removeAllTextures();
        // No frame loop runs here to drain the pool, so it is done by hand. It happens before the
        // middle time stamp, which makes releasing part of the cache's cost.
        engine::AutoreleasePool::instance().drain();
        auto middle = Clock::now();
        benchmark::DoNotOptimize(decodeWithLibpng(set));
        auto end = Clock::now();
        double c = std::chrono::duration<double>(middle - start).count();
        cacheSeconds += c;
        libpngSeconds += std::chrono::duration<double>(end - middle).count();
        // Manual timing needs this once per iteration; it leaves the libpng pass out of the
        // reported time.
        state.SetIterationTime(c);
    }
    state.counters["pictures"] = double(set.names.size());
    state.counters["MB_rgba"] = double(pixelBytes) / 1e6;
    state.counters["libpng_ms"] = libpngSeconds * 1e3 / double(state.iterations());
    // A ratio of totals, not a mean of ratios: 0.2 s of cache time against 0.4 s of libpng gives
    // 0.5, and below 1 the cache is the quicker.
    state.counters["vs_libpng"] = cacheSeconds / libpngSeconds;
}

void BM_PackHeaderOnly(benchmark::State& s) {
    loadThroughCache(s, packSet(), Mode::HeaderOnly);
}
void BM_PackLazyThenDecode(benchmark::State& s) {
    loadThroughCache(s, packSet(), Mode::LazyThenDecode);
}
void BM_PackEager(benchmark::State& s) {
    loadThroughCache(s, packSet(), Mode::Eager);
}
void BM_SceneHeaderOnly(benchmark::State& s) {
    loadThroughCache(s, sceneSet(), Mode::HeaderOnly);
}
void BM_SceneLazyThenDecode(benchmark::State& s) {
    loadThroughCache(s, sceneSet(), Mode::LazyThenDecode);
}
void BM_SceneEager(benchmark::State& s) {
    loadThroughCache(s, sceneSet(), Mode::Eager);
}

// Without UseManualTime the library would time the whole loop body, libpng pass included.
BENCHMARK(BM_PackHeaderOnly)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackLazyThenDecode)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackEager)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneHeaderOnly)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneLazyThenDecode)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneEager)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
