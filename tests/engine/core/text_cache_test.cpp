// The text cache: a picture made once per key and found again, keyed by text, font, pixel size
// and alignment; the least recently used let go past the byte budget, unused ones after a
// while; every picture it made freed exactly once.

#include "engine/core/text_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// A backend that hands out numbered textures of a given size and records what is freed.
struct FakeBackend {
    int width = 10, height = 10;  // 400 bytes a picture
    bool fails = false;
    std::uintptr_t next = 1;
    std::vector<TextKey> made;
    std::vector<std::uintptr_t> freed;
    std::map<std::string, std::uintptr_t> textureOf;  // by text

    TextCache cache(TextCache::Limits limits = {}) {
        return TextCache(
            [this](const TextKey& key, TextPicture& out) {
                if (fails) return false;
                made.push_back(key);
                out.texture = next++;
                out.width = width;
                out.height = height;
                textureOf[key.text] = out.texture;
                return true;
            },
            [this](const TextPicture& p) { freed.push_back(p.texture); }, limits);
    }
};

TextKey key(const std::string& text, const std::string& font = "", int px = 24, int align = 1) {
    return TextKey{text, font, px, align};
}

TEST(TextCacheTest, SecondAskIsAHitOnTheSamePicture) {
    FakeBackend backend;
    TextCache cache = backend.cache();
    const TextPicture* first = cache.get(key("Well done!"));
    ASSERT_NE(first, nullptr);
    std::uintptr_t texture = first->texture;
    const TextPicture* again = cache.get(key("Well done!"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->texture, texture);
    EXPECT_EQ(backend.made.size(), 1u);
    EXPECT_EQ(cache.stats().hits, 1u);
    EXPECT_EQ(cache.stats().made, 1u);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), 400u);
}

TEST(TextCacheTest, EachPartOfTheKeyMakesAPictureOfItsOwn) {
    FakeBackend backend;
    TextCache cache = backend.cache();
    const TextKey keys[] = {
        key("Hi"),
        key("Hi", "/fonts/Fancy.ttf"),  // the font
        key("Hi", "/fonts/Plain.ttf"),
        key("Hi", "", 36),     // the pixel size
        key("Hi", "", 24, 0),  // the alignment
        key("Hi!"),            // the text
        key("", "Hi", 24, 1),  // parts do not run into one another
        key("Hi\x1f", "", 24, 1),
    };
    for (const TextKey& k : keys) ASSERT_NE(cache.get(k), nullptr);
    EXPECT_EQ(backend.made.size(), std::size(keys));
    for (const TextKey& k : keys) cache.get(k);
    EXPECT_EQ(backend.made.size(), std::size(keys));
    EXPECT_EQ(cache.stats().hits, std::size(keys));
    EXPECT_EQ(backend.made[1].font, "/fonts/Fancy.ttf");  // the font reaches the backend
}

TEST(TextCacheTest, PastTheBudgetTheLeastRecentlyUsedGoFirst) {
    FakeBackend backend;
    TextCache cache = backend.cache({/*byteBudget=*/1200, /*keepFrames=*/180});  // 3 pictures
    cache.get(key("a"));
    cache.get(key("b"));
    cache.get(key("c"));
    cache.get(key("a"));  // b is now the least recently used
    EXPECT_TRUE(backend.freed.empty());
    cache.get(key("d"));
    ASSERT_EQ(backend.freed.size(), 1u);
    EXPECT_EQ(backend.freed[0], backend.textureOf["b"]);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.bytes(), 1200u);
    EXPECT_EQ(cache.stats().evicted, 1u);
    // Those kept are hits; b is made again, pushing out c (a and d were used after it).
    cache.get(key("a"));
    cache.get(key("d"));
    EXPECT_EQ(backend.made.size(), 4u);
    cache.get(key("b"));
    EXPECT_EQ(backend.made.size(), 5u);
    ASSERT_EQ(backend.freed.size(), 2u);
    EXPECT_EQ(backend.freed[1], backend.textureOf["c"]);
}

TEST(TextCacheTest, APictureLargerThanTheBudgetIsKeptAlone) {
    FakeBackend backend;
    TextCache cache = backend.cache({/*byteBudget=*/1000, /*keepFrames=*/180});
    cache.get(key("small"));
    backend.width = 100;  // 40,000 bytes
    const TextPicture* big = cache.get(key("big"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->width, 100);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(backend.freed, std::vector<std::uintptr_t>{backend.textureOf["small"]});
    EXPECT_NE(cache.get(key("big")), nullptr);
    EXPECT_EQ(backend.made.size(), 2u);
}

TEST(TextCacheTest, PicturesUnusedForAWhileAreLetGo) {
    FakeBackend backend;
    TextCache cache = backend.cache({/*byteBudget=*/1 << 20, /*keepFrames=*/180});
    cache.get(key("kept"));
    cache.get(key("gone"));
    for (int frame = 0; frame < 240; ++frame) {
        cache.get(key("kept"));
        cache.endFrame();
    }
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(backend.freed, std::vector<std::uintptr_t>{backend.textureOf["gone"]});
    EXPECT_NE(cache.get(key("kept")), nullptr);
    EXPECT_EQ(backend.made.size(), 2u);
}

TEST(TextCacheTest, NothingIsKeptWhenMakingFails) {
    FakeBackend backend;
    TextCache cache = backend.cache();
    backend.fails = true;
    EXPECT_EQ(cache.get(key("   ")), nullptr);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.stats().made, 0u);
    backend.fails = false;  // asked again, it tries again
    EXPECT_NE(cache.get(key("   ")), nullptr);
}

TEST(TextCacheTest, EveryPictureIsFreedOnceExceptThoseTheDeviceLost) {
    FakeBackend backend;
    {
        TextCache cache = backend.cache();
        cache.get(key("a"));
        cache.get(key("b"));
        cache.erase(key("a"));
        EXPECT_EQ(backend.freed, std::vector<std::uintptr_t>{backend.textureOf["a"]});
        cache.erase(key("never made"));
        cache.clear();
        EXPECT_EQ(backend.freed.size(), 2u);
        EXPECT_EQ(cache.bytes(), 0u);
        cache.get(key("lost"));
        cache.forget();  // its device lost it: not freed
        EXPECT_EQ(cache.size(), 0u);
        EXPECT_EQ(backend.freed.size(), 2u);
        cache.get(key("last"));
    }
    ASSERT_EQ(backend.freed.size(), 3u);  // the destructor frees what is left
    EXPECT_EQ(backend.freed[2], backend.textureOf["last"]);
}

}  // namespace
}  // namespace engine::test
