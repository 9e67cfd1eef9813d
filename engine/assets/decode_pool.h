#pragma once
// A fixed set of worker threads that run picture decodes (the texture cache's Background
// decoding) in the order they were given. Each job's result comes back through its future;
// the main thread takes it when it needs the pixels, and runs a job itself when it needs it
// before any worker has started it. A job that throws gives a failed result saying why (no
// exception crosses to the main thread).
//
//   DecodePool pool(DecodePool::defaultWorkers());   // the cores this process may use, less one
//   cache.setDecodeRunner(&pool);
//   cache.setDecoding(TextureDecoding::Background);
//
// The destructor lets the workers finish what was queued, then joins them, so no job outlives
// the pool. A pool of no workers runs each job at once on the calling thread. On Linux the
// workers run a few nice steps below the process, so that on a busy machine the thread that
// draws the frames is not made to wait behind its own decodes.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/texture.h"

namespace engine {

class DecodePool : public DecodeRunner {
  public:
    explicit DecodePool(int workers);
    ~DecodePool() override;
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    /// Queues `job` for the workers (runs it at once on this thread when there are none).
    void submit(std::shared_ptr<DecodeJob> job) override;
    /// Queues `work` as a job of its own and gives its result.
    std::future<DecodedPixels> run(std::function<DecodedPixels()> work);

    int workerCount() const { return int(workers_.size()); }
    /// The cores this process may run on (its CPU affinity, so `taskset` counts), less one for
    /// the main thread; at least 1 where there are two cores or more, else 0.
    static int defaultWorkers();

  private:
    void workLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<DecodeJob>>
        queue_;  // a job claimed by its owner meanwhile is skipped
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine
