// The decode pool: jobs run on its worker threads and their results come back through their
// futures; a pool of no workers runs each job at once; the destructor finishes what was queued.

#include "engine/assets/decode_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ref.h"
#include "tests/support/engine_test.h"

namespace engine::test {
namespace {

// Spreads n over the red and green bytes so that a result shows which job made it: 7 gives {7, 0,
// 0, 255} and 258 would give {2, 1, 0, 255}.
DecodedPixels pixelsOf(int n) {
    DecodedPixels d;
    d.ok = true;
    d.rgba = {uint8_t(n), uint8_t(n >> 8), 0, 255};
    return d;
}

TEST(DecodePoolTest, JobsRunOnWorkersAndEachResultComesBackToItsOwnFuture) {
    // One worker, a few, and more than many machines have cores: pairing results with jobs must
    // not depend on how many run at once.
    for (int workers : {1, 3, 8}) {
        SCOPED_TRACE(workers);
        DecodePool pool(workers);
        EXPECT_EQ(pool.workerCount(), workers);
        const std::thread::id main = std::this_thread::get_id();
        std::atomic<int> onMain{0};
        std::vector<std::future<DecodedPixels>> results;
        for (int i = 0; i < 200; ++i)
            results.push_back(pool.run([i, main, &onMain] {
                if (std::this_thread::get_id() == main) ++onMain;
                return pixelsOf(i);
            }));
        // Results are fetched in the order of queueing, whatever order the workers finish in, so a
        // swapped result shows as the wrong colour.
        for (int i = 0; i < 200; ++i) {
            DecodedPixels d = results[std::size_t(i)].get();
            ASSERT_TRUE(d.ok);
            EXPECT_EQ(d.rgba, pixelsOf(i).rgba);
        }
        EXPECT_EQ(onMain, 0);
    }
}

TEST(DecodePoolTest, APoolOfNoWorkersRunsTheJobAtOnceOnTheCaller) {
    DecodePool pool(0);
    EXPECT_EQ(pool.workerCount(), 0);
    std::thread::id ranOn;
    std::future<DecodedPixels> f = pool.run([&ranOn] {
        ranOn = std::this_thread::get_id();
        return pixelsOf(7);
    });
    // Checked before the future is touched: the job has already run when run() returns. No lock is
    // needed for ranOn because everything happens on one thread.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    ASSERT_EQ(f.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(f.get().rgba, pixelsOf(7).rgba);
    EXPECT_EQ(DecodePool(-3).workerCount(), 0);  // a negative count is none
}

TEST(DecodePoolTest, TheDestructorFinishesEveryQueuedJob) {
    // The counter and the futures are declared outside the block, so they outlive the pool and can
    // be inspected after its destructor.
    std::atomic<int> done{0};
    std::vector<std::future<DecodedPixels>> results;
    {
        DecodePool pool(2);
        // Forty jobs of at least 200 microseconds on two workers need some 4 ms, far longer than
        // queueing them takes, so the destructor normally meets a queue that is still full.
        for (int i = 0; i < 40; ++i)
            results.push_back(pool.run([i, &done] {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ++done;
                return pixelsOf(i);
            }));
    }
    EXPECT_EQ(done, 40);
    // A zero wait proves that the results were in place when the destructor returned.
    for (auto& f : results)
        EXPECT_EQ(f.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

TEST(DecodePoolTest, AJobThatThrowsGivesAFailureSayingWhyAndTheWorkerGoesOn) {
    // With a single worker the three jobs share one thread, so the last one can succeed only if
    // that thread survived both throws.
    DecodePool pool(1);
    std::future<DecodedPixels> bad =
        pool.run([]() -> DecodedPixels { throw std::runtime_error("out of memory"); });
    // An int carries no what() text, so the failure can only say that some exception was thrown.
    std::future<DecodedPixels> odd = pool.run([]() -> DecodedPixels { throw 42; });
    std::future<DecodedPixels> good = pool.run([] { return pixelsOf(3); });
    DecodedPixels b = bad.get(), o = odd.get();
    EXPECT_FALSE(b.ok);
    EXPECT_NE(b.error.find("out of memory"), std::string::npos) << b.error;
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.error.find("exception"), std::string::npos) << o.error;
    EXPECT_TRUE(good.get().ok);
}

TEST(DecodePoolTest, ATextureWhoseDecodeThrowsFailsWithTheReason) {
    LogRecorder log;
    DecodePool pool(1);
    RefPtr<Texture> t(Texture::createLazy(
        "misc/huge.png", 2, 2,
        [](std::vector<uint8_t>&, std::string&) -> bool { throw std::bad_alloc(); }));
    ASSERT_TRUE(t->startDecoding(pool));
    EXPECT_FALSE(t->startDecoding(pool));  // already on its way
    // The worker's exception does not surface here: the call reports false, and the reason goes to
    // the log under the picture's name.
    EXPECT_FALSE(t->ensurePixels());
    EXPECT_TRUE(log.contains("picture 'misc/huge.png': std::bad_alloc", LogLevel::Error));
    EXPECT_FALSE(t->isDecoding());
    EXPECT_FALSE(t->startDecoding(pool));  // failed for good
    t.reset();
    // The RefPtr gave up its reference above; draining releases what the autorelease pool may
    // still hold.
    AutoreleasePool::instance().drain();
}

TEST(DecodePoolTest, ATextureNeededBeforeAnyWorkerStartedItsDecodeDecodesOnTheMainThread) {
    DecodePool pool(1);
    // The job holds its own copy of the shared future and keeps the only worker waiting, so the
    // texture's decode stays queued behind it.
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::future<DecodedPixels> blocker = pool.run([open] {
        open.wait();  // the one worker is busy until the test opens the gate
        return pixelsOf(1);
    });
    // The counter and the thread id are shared with the decode function, so they stay valid
    // however long the queued job keeps that function, even after the texture is released.
    auto runs = std::make_shared<std::atomic<int>>(0);
    auto ranOn = std::make_shared<std::thread::id>();
    RefPtr<Texture> t(Texture::createLazy("misc/next.png", 1, 1,
                                          [runs, ranOn](std::vector<uint8_t>& rgba, std::string&) {
                                              ++*runs;
                                              *ranOn = std::this_thread::get_id();
                                              rgba = {9, 8, 7, 255};
                                              return true;
                                          }));
    ASSERT_TRUE(t->startDecoding(pool));
    // The calling thread takes the queued decode over. If it waited for the worker instead, the
    // test would hang, because the gate opens only further down.
    ASSERT_TRUE(t->ensurePixels());  // does not wait for the gate
    EXPECT_EQ(*ranOn, std::this_thread::get_id());
    EXPECT_EQ(t->pixels(), (std::vector<uint8_t>{9, 8, 7, 255}));
    EXPECT_TRUE(t->isOpaque());
    gate.set_value();
    EXPECT_TRUE(blocker.get().ok);
    t.reset();
    AutoreleasePool::instance().drain();
    // The worker comes to the job the main thread took and leaves it.
    EXPECT_TRUE(pool.run([] { return pixelsOf(2); }).get().ok);
    // The one worker reaches the last job only after passing the texture's entry, so a second
    // decode would have been counted by now.
    EXPECT_EQ(*runs, 1);
}

TEST(DecodePoolTest, DefaultWorkersAreTheCoresThisThreadMayUseLessOne) {
    // The test narrows the cores this thread may use, so the original set is kept here and put
    // back at the end.
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &before)) cores.push_back(c);
    // One core gives no workers, so decoding runs on the caller; two give one worker. Counts the
    // machine cannot offer are skipped.
    for (std::size_t count : {std::size_t(1), std::size_t(2), cores.size()}) {
        if (count > cores.size()) continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t i = 0; i < count; ++i) CPU_SET(cores[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(DecodePool::defaultWorkers(), int(count) - 1) << count << " cores";
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}

}  // namespace
}  // namespace engine::test
