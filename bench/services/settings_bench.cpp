// Cost of the settings store as the game uses it: a frame that writes a few values and ends
// with the flush, and the flush of a large store.
//
//   build/release/bench/services/bench_services

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/headless/memory_settings_storage.h"
#include "engine/services/settings_file.h"
#include "engine/services/settings_store.h"

namespace engine {
namespace {

// A fresh directory for one benchmark, removed afterwards.
class BenchDir {
  public:
    // mkdtemp replaces the six X characters in place, so pattern holds the real directory name
    // once the call succeeds. An empty TMPDIR counts as unset.
    BenchDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/salon-bench-XXXXXX";
        path_ = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
    }
    ~BenchDir() {
        // The error_code overloads report failure instead of throwing, which matters inside a
        // destructor. remove() deletes a directory only when it is empty, so data has to go first.
        std::error_code ec;
        std::filesystem::remove_all(path_ + "/data", ec);
        std::filesystem::remove(path_, ec);
    }
    std::string data() const { return path_ + "/data"; }

  private:
    std::string path_;
};

// Fills a store the way the game does: flags, counters, feed names and links, and two raw
// feed bodies of about 2 KiB each.
void fill(SettingsStore& store, int keys) {
    for (int i = 0; i < keys; ++i) {
        std::string key = "key" + std::to_string(i);
        switch (i % 4) {
            case 0:
                store.setBool(key, i % 8 == 0);
                break;
            case 1:
                store.setInt(key, i * 37);
                break;
            case 2:
                store.setString(
                    key, "https://play.google.com/store/apps/details?id=game" + std::to_string(i));
                break;
            default:
                store.setString(key, "Promoted game number " + std::to_string(i));
                break;
        }
    }
    std::string feed;
    for (int i = 0; i < 40; ++i) feed += "<name>Game " + std::to_string(i) + "</name>\n";
    store.setString("rulesloadMoreAppResponce", feed);
    store.setString("rulesloadBiggerBannerResponce", feed);
    store.flushIfDirty();
}

// Ten writes that change values, then the end-of-frame flush.
void frame(SettingsStore& store, int& counter) {
    // The counter carries on between calls, so each write differs from the stored value: frameKey0
    // gets 1 in the first frame and 11 in the second.
    for (int w = 0; w < 10; ++w) store.setInt("frameKey" + std::to_string(w), ++counter);
    store.flushIfDirty();
}

void BM_TenWritesAndFlush_File(benchmark::State& state) {
    // Declared before the store so that it is destroyed after it; the directory must outlive the
    // storage that uses it.
    BenchDir dir;
    SettingsStore store(std::make_unique<FileSettingsStorage>(dir.data()));
    fill(store, static_cast<int>(state.range(0)));
    int counter = 0;
    for (auto _ : state) frame(store, counter);
    state.counters["saves"] = static_cast<double>(store.saveCount());
}
BENCHMARK(BM_TenWritesAndFlush_File)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

// Same work as the file variant but with storage in memory, so the difference between the two is
// the cost of the files.
void BM_TenWritesAndFlush_Memory(benchmark::State& state) {
    SettingsStore store(std::make_unique<MemorySettingsStorage>());
    fill(store, static_cast<int>(state.range(0)));
    int counter = 0;
    for (auto _ : state) frame(store, counter);
}
BENCHMARK(BM_TenWritesAndFlush_Memory)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_TenWritesWithoutChange(benchmark::State& state) {
    SettingsStore store(std::make_unique<MemorySettingsStorage>());
    fill(store, 40);
    // Stores the values the loop will repeat and flushes them before timing starts, so no timed
    // write changes anything.
    for (int w = 0; w < 10; ++w) store.setInt("frameKey" + std::to_string(w), w);
    store.flushIfDirty();
    for (auto _ : state) {
        for (int w = 0; w < 10; ++w) store.setInt("frameKey" + std::to_string(w), w);
        benchmark::DoNotOptimize(store.flushIfDirty());
    }
}
BENCHMARK(BM_TenWritesWithoutChange)->Unit(benchmark::kMicrosecond);

void BM_Flush200Keys_File(benchmark::State& state) {
    BenchDir dir;
    SettingsStore store(std::make_unique<FileSettingsStorage>(dir.data()));
    fill(store, 200);
    int counter = 0;
    for (auto _ : state) {
        // fill() made key1 an integer (37), and the rising counter gives it a new value on each
        // pass. One changed key is thus flushed along with a store of 200 keys and two feeds.
        store.setInt("key1", ++counter);
        store.flushIfDirty();
    }
}
BENCHMARK(BM_Flush200Keys_File)->Unit(benchmark::kMicrosecond);

void BM_Flush200Keys_EncodeOnly(benchmark::State& state) {
    // Repeats the 200-key flush without a directory or files, leaving the work the store does
    // itself.
    SettingsStore store(std::make_unique<MemorySettingsStorage>());
    fill(store, 200);
    int counter = 0;
    for (auto _ : state) {
        store.setInt("key1", ++counter);
        store.flushIfDirty();
    }
}
BENCHMARK(BM_Flush200Keys_EncodeOnly)->Unit(benchmark::kMicrosecond);

// A frame's flush after a feed body of range(0) bytes of spaces was offered to the store (the
// worst case of escaping: each space takes three bytes in the file). Past the value cap the
// body is refused, so the cost stays that of the cap whatever the feed held.
void BM_FrameFlushAfterFeedOfSpaces_File(benchmark::State& state) {
    BenchDir dir;
    SettingsStore store(std::make_unique<FileSettingsStorage>(dir.data()));
    fill(store, 40);
    store.setString("rulesloadMoreAppResponce",
                    std::string(static_cast<std::size_t>(state.range(0)), ' '));
    store.flushIfDirty();
    int counter = 0;
    for (auto _ : state) frame(store, counter);
    state.counters["file_bytes"] = static_cast<double>(store.savedSize());
}
BENCHMARK(BM_FrameFlushAfterFeedOfSpaces_File)
    ->Arg(2 << 10)
    ->Arg(20 << 10)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Unit(benchmark::kMicrosecond);

// A frame's flush with the most the promotion client keeps of its two feeds: both bodies at
// its 16 KiB limit and a hundred games whose name and link take its 1 KiB limit each. No feed
// leaves more, so this is the ceiling of a frame's flush whatever the server sent.
void BM_FrameFlushAfterTheLargestFeedKept_File(benchmark::State& state) {
    BenchDir dir;
    SettingsStore store(std::make_unique<FileSettingsStorage>(dir.data()));
    fill(store, 40);
    store.setString("rulesloadMoreAppResponce", std::string(16 << 10, 'x'));
    store.setString("rulesloadBiggerBannerResponce", std::string(16 << 10, 'x'));
    for (int i = 0; i < 100; ++i) {
        store.setString("moregameName" + std::to_string(i), std::string(1024, 'n'));
        store.setString("moregamelinkget" + std::to_string(i), std::string(1024, 'l'));
    }
    store.flushIfDirty();
    int counter = 0;
    for (auto _ : state) frame(store, counter);
    state.counters["file_bytes"] = static_cast<double>(store.savedSize());
}
BENCHMARK(BM_FrameFlushAfterTheLargestFeedKept_File)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
