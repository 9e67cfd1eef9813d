/*
 * Checks how the texture cache finds, shares, decodes and forgets pictures, using real PNG files
 * in a scratch tree. The fixture writes the files, points a FileLookup at them and gives the cache
 * a decoder that counts its calls, so a test can tell a header read from a full decode. Tests load
 * through the cache, force pixels with ensurePixels, then compare counts, byte sizes, log lines
 * and live references. Unless a test picks another mode, textures decode lazily.
 */
#include "engine/assets/texture_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/decode_pool.h"
#include "engine/assets/png_decoder.h"
#include "engine/core/sprite.h"
#include "tests/engine/assets/support/png_writer.h"
#include "tests/engine/assets/support/temp_tree.h"
#include "tests/support/engine_test.h"

namespace engine::test {
namespace {

// Counts how often a picture is fully decoded, to tell header reads from decodes.
class CountingDecoder : public ImageDecoder {
  public:
    std::size_t headerSize() const override { return png.headerSize(); }
    bool readInfo(const uint8_t* data, std::size_t size, ImageInfo& info,
                  std::string& error) const override {
        // Counted before forwarding, so an attempt that fails counts too.
        ++infoReads;
        return png.readInfo(data, size, info, error);
    }
    bool decode(const uint8_t* data, std::size_t size, DecodedImage& image,
                std::string& error) const override {
        ++decodes;
        return png.decode(data, size, image, error);
    }
    PngDecoder png;
    // Mutable because the decoder interface's methods are const.
    mutable std::atomic<int> infoReads{0};
    mutable std::atomic<int> decodes{0};  // also counted on the decode pool's threads
};

// Lays out three sibling folders: `root` for resources, `data` for writable files and `outside`,
// which neither setting covers. Since `cache` is declared after `files` and `decoder`, it is
// destroyed before them even if TearDown does not run.
class TextureCacheTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        tree.write("root/misc/pic.png", writeRgbaPng(12, 7, patternRgba(12, 7)));
        tree.write("root/sounds/other.png", writeRgbaPng(3, 4, patternRgba(3, 4)));
        tree.write("root/misc/notapicture.png", "this is text, not a PNG");
        std::string cut = writeRgbaPng(20, 10, patternRgba(20, 10));
        // The end chunk takes the last 12 bytes, so cutting 20 also removes the last data chunk's
        // CRC and 4 bytes of its data. The header still reads as 20 x 10.
        tree.write("root/misc/cut.png", cut.substr(0, cut.size() - 20));  // header fine, body cut
        tree.write("outside/secret.png", writeRgbaPng(2, 2, patternRgba(2, 2)));
        tree.write("data/gameName0.png", writeRgbaPng(5, 5, patternRgba(5, 5)));
        files.setResourceRoot(tree.at("root"));
        files.setWritableDirectory(tree.at("data"));
        // Names are tried against these folders under the root; no "Armatures" folder is made
        // here, so a lookup must also get past a folder that does not exist.
        files.setSearchPaths({"Armatures", "misc", "sounds"});
        decoder = std::make_shared<CountingDecoder>();
        cache = std::make_unique<TextureCache>(files, decoder);
        // Taken once the cache exists, so a later comparison counts only what the test itself left
        // alive.
        refsAtStart = Ref::liveCount();
    }
    void TearDown() override {
        // The cache gives up its references first, then the pool drops what it still holds, before
        // the base class tears down the engine.
        cache.reset();
        AutoreleasePool::instance().drain();
        EngineTest::TearDown();
    }
    // A missing name is logged once per process, so each test needs names no other test has used,
    // such as "missing-MissingAndRefusedNamesGiveNull.png".
    std::string unique(const std::string& base) const {
        return base + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
               ".png";
    }

    TempTree tree;
    FileLookup files;
    std::shared_ptr<CountingDecoder> decoder;
    std::unique_ptr<TextureCache> cache;
    long refsAtStart = 0;
};

// The four spellings reach the file by search path, by root-relative path, with a leading "./" and
// by absolute path. All have to lead to one cache entry, named by its root-relative path, and the
// single header read shows that later lookups did not open the picture again.
TEST_F(TextureCacheTest, OneTexturePerFileWhateverNameReachesIt) {
    Texture* bare = cache->textureForPath("pic.png");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(cache->textureForPath("misc/pic.png"), bare);
    EXPECT_EQ(cache->textureForPath("./misc/pic.png"), bare);
    EXPECT_EQ(cache->textureForPath(tree.at("root/misc/pic.png")), bare);
    EXPECT_EQ(cache->textureCount(), 1u);
    EXPECT_EQ(bare->path(), "misc/pic.png");
    EXPECT_EQ(decoder->infoReads, 1);
    EXPECT_NE(cache->textureForPath("other.png"), bare);
    EXPECT_EQ(cache->textureCount(), 2u);
}

TEST_F(TextureCacheTest, LazyTexturesKnowTheirSizeFromTheHeaderAndDecodeOnFirstUse) {
    Texture* t = cache->textureForPath("pic.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->contentSize(), Size(12, 7));
    EXPECT_FALSE(t->hasPixels());
    EXPECT_EQ(decoder->decodes, 0);
    // byteSize counts pixels held now, fullByteSize what they would take once all are decoded: 12
    // * 7 * 4 = 336 bytes.
    EXPECT_EQ(cache->byteSize(), 0u);
    EXPECT_EQ(cache->fullByteSize(), 12u * 7u * 4u);

    ASSERT_TRUE(t->ensurePixels());
    EXPECT_EQ(decoder->decodes, 1);
    EXPECT_EQ(t->pixels(), patternRgba(12, 7));
    EXPECT_EQ(cache->byteSize(), 12u * 7u * 4u);
    // A second call finds the pixels in place and must not decode again.
    EXPECT_TRUE(t->ensurePixels());
    EXPECT_EQ(decoder->decodes, 1);
}

// Loading alone has to decode in this mode; nothing here calls ensurePixels. The pixels take 3 * 4
// * 4 = 48 bytes.
TEST_F(TextureCacheTest, EagerTexturesAreDecodedWhenLoaded) {
    cache->setDecoding(TextureDecoding::Eager);
    Texture* t = cache->textureForPath("other.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->hasPixels());
    EXPECT_EQ(decoder->decodes, 1);
    EXPECT_EQ(t->pixels(), patternRgba(3, 4));
    EXPECT_EQ(cache->byteSize(), 3u * 4u * 4u);
}

TEST_F(TextureCacheTest, FilesThatAreNoPicturesGiveNullAndAreLoggedOnce) {
    // Lazy has to come first: it is the pass expected to log, and the eager pass may find the
    // message already given.
    for (TextureDecoding mode : {TextureDecoding::Lazy, TextureDecoding::Eager}) {
        LogRecorder log;
        cache->setDecoding(mode);
        EXPECT_EQ(cache->textureForPath("notapicture.png"), nullptr);
        // Another spelling of the same file, so the two lookups together may add one line at most.
        EXPECT_EQ(cache->textureForPath("misc/notapicture.png"), nullptr);
        EXPECT_EQ(cache->textureCount(), 0u);
        long lines = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& l) {
            return l.find("notapicture.png") != std::string::npos;
        });
        EXPECT_LE(lines, 1);  // once per process: the lazy pass already logged it
        if (mode == TextureDecoding::Lazy) {
            EXPECT_EQ(lines, 1);
            EXPECT_TRUE(log.contains("not a PNG file"));
        }
    }
}

// The header of the cut file is whole, so a lazy load succeeds and knows the size; the damage
// shows only when pixels are wanted. An eager load decodes at once and so returns null.
TEST_F(TextureCacheTest, ADamagedBodyFailsAtDecodeWhenLazyAndAtLoadWhenEager) {
    Texture* lazy = cache->textureForPath("cut.png");
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->contentSize(), Size(20, 10));
    {
        LogRecorder log;
        EXPECT_FALSE(lazy->ensurePixels());
        EXPECT_TRUE(log.contains("cut.png", LogLevel::Error));
    }
    EXPECT_FALSE(lazy->ensurePixels());  // no second attempt
    EXPECT_EQ(decoder->decodes, 1);

    // Without this the eager lookup could be answered with the lazy texture already cached for the
    // same file.
    cache->removeAllTextures();
    cache->setDecoding(TextureDecoding::Eager);
    EXPECT_EQ(cache->textureForPath("cut.png"), nullptr);
}

// The size promised at load, 3 x 4, may already be in use for layout, so a decode that yields 6 x
// 6 has to fail and leave the size as it was.
TEST_F(TextureCacheTest, APictureReplacedBySomethingElseBeforeDecodingIsRefused) {
    Texture* t = cache->textureForPath("other.png");
    ASSERT_NE(t, nullptr);
    // Lazy loading has read only the header by now, so the decode below meets the new file.
    tree.write("root/sounds/other.png", writeRgbaPng(6, 6, patternRgba(6, 6)));
    EXPECT_FALSE(t->ensurePixels());
    EXPECT_EQ(t->contentSize(), Size(3, 4));
}

TEST_F(TextureCacheTest, MissingAndRefusedNamesGiveNull) {
    LogRecorder log;
    const std::string missing = unique("missing");
    EXPECT_EQ(cache->textureForPath(missing), nullptr);
    EXPECT_EQ(cache->textureForPath(missing), nullptr);
    // Both names for secret.png point at a file that exists next to the root, so null here means
    // the name was refused and not that the file was missing.
    EXPECT_EQ(cache->textureForPath("../outside/secret.png"), nullptr);
    EXPECT_EQ(cache->textureForPath(tree.at("outside/secret.png")), nullptr);
    EXPECT_EQ(cache->textureForPath(""), nullptr);
    EXPECT_EQ(cache->textureCount(), 0u);
    long lines = std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& l) {
        return l.find(missing) != std::string::npos;
    });
    // The missing name was asked for twice but may be logged just once.
    EXPECT_EQ(lines, 1);
}

TEST_F(TextureCacheTest, DownloadedPicturesInTheWritableDirectoryLoadByFullPath) {
    Texture* t = cache->textureForPath(tree.at("data/gameName0.png"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->contentSize(), Size(5, 5));
    // A file outside the resource root has no root-relative name, so its full path stays its name.
    EXPECT_EQ(t->path(), tree.at("data/gameName0.png"));
}

// Follows one texture's reference count while the cache, a sprite and the test hold it, then
// checks that dropping all three leaves no live object behind.
TEST_F(TextureCacheTest, RemovingAllTexturesKeepsPicturesStillShownAlive) {
    cache->install();
    RefPtr<Sprite> shown(Sprite::create("pic.png"));
    ASSERT_NE(shown->getTexture(), nullptr);
    RefPtr<Texture> watched(shown->getTexture());
    Texture* unused = cache->textureForPath("other.png");
    ASSERT_NE(unused, nullptr);
    // The pool may hold references of its own until drained, so each count below is read after a
    // drain.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(watched->referenceCount(), 3u);  // cache, sprite, this test

    cache->removeAllTextures();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(cache->textureCount(), 0u);
    EXPECT_EQ(cache->cachedTexture("pic.png"), nullptr);
    EXPECT_EQ(watched->referenceCount(), 2u);  // the sprite still holds it
    EXPECT_EQ(shown->getTexture(), watched.get());
    EXPECT_EQ(shown->getContentSize(), Size(12, 7));
    EXPECT_TRUE(watched->ensurePixels());  // still drawable after the cache let go

    // Loading again makes a new texture: the cache no longer knows the old one.
    Texture* again = cache->textureForPath("pic.png");
    // `watched` keeps the old texture alive, so the new one cannot have been given the same
    // address and the comparison is meaningful.
    EXPECT_NE(again, watched.get());

    shown.reset();
    watched.reset();
    cache->removeAllTextures();
    AutoreleasePool::instance().drain();
    // Sprite, old texture and reloaded texture must all be gone by now; a higher count means a
    // leaked reference.
    EXPECT_EQ(Ref::liveCount(), refsAtStart);
}

TEST_F(TextureCacheTest, RemoveTextureForgetsOnlyThatPicture) {
    ASSERT_NE(cache->textureForPath("pic.png"), nullptr);
    ASSERT_NE(cache->textureForPath("other.png"), nullptr);
    // Removal by root-relative path also has to hide the picture from the short name.
    // cachedTexture only looks and does not load, so null proves the entry is gone.
    cache->removeTexture("misc/pic.png");
    EXPECT_EQ(cache->cachedTexture("pic.png"), nullptr);
    EXPECT_NE(cache->cachedTexture("other.png"), nullptr);
    EXPECT_EQ(cache->textureCount(), 1u);
}

// An installed cache becomes the provider that sprites ask for textures. A name that cannot be
// found still gives a sprite, with size zero, and destroying the cache has to clear the provider
// so that no stale pointer stays behind.
TEST_F(TextureCacheTest, InstalledCacheGivesSpritesTheirPictureSize) {
    cache->install();
    EXPECT_EQ(TextureProvider::current(), cache.get());
    Sprite* s = Sprite::create("pic.png");
    EXPECT_EQ(s->getContentSize(), Size(12, 7));
    EXPECT_EQ(s->getTexture()->path(), "misc/pic.png");
    Sprite* none = Sprite::create(unique("nothing"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getContentSize(), Size(0, 0));
    EXPECT_EQ(decoder->decodes, 0);  // nothing was drawn, nothing decoded
    cache.reset();
    EXPECT_EQ(TextureProvider::current(), nullptr);
}

TEST_F(TextureCacheTest, BackgroundTexturesAreDecodedOnThePoolAndTakenAtFirstUse) {
    DecodePool pool(2);
    cache->setDecodeRunner(&pool);
    cache->setDecoding(TextureDecoding::Background);
    Texture* t = cache->textureForPath("pic.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->contentSize(), Size(12, 7));
    // Stays true until the result is taken, even if a worker has already finished; otherwise this
    // check would depend on thread timing.
    EXPECT_TRUE(t->isDecoding());
    while (!t->decodeFinished()) std::this_thread::yield();  // decoded without being asked
    EXPECT_EQ(decoder->decodes, 1);
    EXPECT_FALSE(t->hasPixels());  // not taken yet
    // Takes the worker's result over, so the decode count stays at one.
    ASSERT_TRUE(t->ensurePixels());
    EXPECT_FALSE(t->isDecoding());
    EXPECT_EQ(t->pixels(), patternRgba(12, 7));
    EXPECT_EQ(decoder->decodes, 1);
    // `pool` is local and dies with this test body, while the cache lives on until TearDown, so
    // the cache must let go of it here.
    cache->setDecodeRunner(nullptr);
}

// Background mode with no runner set must neither fail nor decode at load; the first ensurePixels
// does the work on the calling thread.
TEST_F(TextureCacheTest, BackgroundWithoutARunnerDecodesLazily) {
    cache->setDecoding(TextureDecoding::Background);
    Texture* t = cache->textureForPath("pic.png");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isDecoding());
    EXPECT_EQ(decoder->decodes, 0);
    ASSERT_TRUE(t->ensurePixels());
    EXPECT_EQ(t->pixels(), patternRgba(12, 7));
}

TEST_F(TextureCacheTest, ADamagedBodyDecodedInTheBackgroundIsLoggedWhenTaken) {
    DecodePool pool(1);
    cache->setDecodeRunner(&pool);
    cache->setDecoding(TextureDecoding::Background);
    Texture* t = cache->textureForPath("cut.png");
    ASSERT_NE(t, nullptr);
    while (!t->decodeFinished()) std::this_thread::yield();
    {
        LogRecorder quiet;
        EXPECT_FALSE(quiet.contains("cut.png"));  // nothing logged off the main thread
        // The worker only keeps the failure; taking the result reports it, once with the full file
        // path and once with the texture's name.
        EXPECT_FALSE(t->ensurePixels());
        EXPECT_TRUE(quiet.contains(tree.at("root/misc/cut.png"), LogLevel::Error));
        EXPECT_TRUE(quiet.contains("texture 'misc/cut.png': decoding failed", LogLevel::Error));
    }
    EXPECT_FALSE(t->ensurePixels());  // no second attempt
    EXPECT_EQ(decoder->decodes, 1);
    cache->setDecodeRunner(nullptr);
}

TEST_F(TextureCacheTest, ATextureGoneBeforeItsBackgroundDecodeFinishesLeavesNothingBehind) {
    DecodePool pool(1);
    cache->setDecodeRunner(&pool);
    cache->setDecoding(TextureDecoding::Background);
    // Several pictures queued on one worker; the cache and the pool's results let go of them
    // at once, most while their decode is still queued or running.
    for (int i = 0; i < 20; ++i) {
        tree.write("root/misc/many" + std::to_string(i) + ".png",
                   writeRgbaPng(64, 64, patternRgba(64, 64)));
        ASSERT_NE(cache->textureForPath("many" + std::to_string(i) + ".png"), nullptr);
    }
    cache->removeAllTextures();
    AutoreleasePool::instance().drain();
    // Read while the worker may still be busy, so it holds only if a pending decode keeps no
    // counted object alive.
    EXPECT_EQ(Ref::liveCount(), refsAtStart);
    cache->setDecodeRunner(nullptr);
}  // the pool finishes the decodes nobody takes, then joins

// Pixels can be given away or dropped when the file can supply them again. takePixels moves them
// out and leaves the texture empty, so the next ensurePixels decodes a second time.
TEST_F(TextureCacheTest, PixelsLetGoOfAreDecodedAgainFromTheFile) {
    Texture* t = cache->textureForPath("pic.png");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->ensurePixels());
    EXPECT_TRUE(t->canReloadPixels());
    std::vector<uint8_t> taken;
    ASSERT_TRUE(t->takePixels(taken));
    EXPECT_EQ(taken, patternRgba(12, 7));
    EXPECT_EQ(t->byteSize(), 0u);
    EXPECT_EQ(cache->byteSize(), 0u);
    EXPECT_FALSE(t->takePixels(taken));  // nothing left to take
    ASSERT_TRUE(t->ensurePixels());
    EXPECT_EQ(decoder->decodes, 2);
    EXPECT_EQ(t->pixels(), patternRgba(12, 7));
    t->releasePixels();
    EXPECT_FALSE(t->hasPixels());

    // Eager pictures keep their file too; pixels made in memory are their only copy and stay.
    cache->setDecoding(TextureDecoding::Eager);
    Texture* eager = cache->textureForPath("other.png");
    ASSERT_NE(eager, nullptr);
    EXPECT_TRUE(eager->canReloadPixels());
    RefPtr<Texture> made(Texture::createWithPixels("made", 1, 1, {1, 2, 3, 4}));
    EXPECT_FALSE(made->canReloadPixels());
    // Taking is refused and releasing does nothing for a texture made from memory, since its
    // pixels could not be brought back.
    EXPECT_FALSE(made->takePixels(taken));
    made->releasePixels();
    EXPECT_EQ(made->pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace engine::test
