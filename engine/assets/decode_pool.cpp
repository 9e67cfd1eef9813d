#include "engine/assets/decode_pool.h"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

DecodePool::DecodePool(int workers) {
    for (int i = 0; i < std::clamp(workers, 0, 64); ++i) workers_.emplace_back([this] { workLoop(); });
}

DecodePool::~DecodePool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

std::future<DecodedPixels> DecodePool::run(std::function<DecodedPixels()> job) {
    std::promise<DecodedPixels> promise;
    std::future<DecodedPixels> future = promise.get_future();
    if (workers_.empty()) {
        promise.set_value(job());
        return future;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Job{std::move(job), std::move(promise)});
    }
    wake_.notify_one();
    return future;
}

void DecodePool::workLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and everything queued is done
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // A job that throws gives a failed decode saying why, not an exception: the future is
        // read on the main thread, and a result is all it needs.
        DecodedPixels result;
        try {
            result = job.work();
        } catch (const std::exception& e) {
            result = DecodedPixels{};
            result.error = std::string("the decode stopped: ") + e.what();
        } catch (...) {
            result = DecodedPixels{};
            result.error = "the decode stopped on an exception";
        }
        job.result.set_value(std::move(result));
    }
}

int DecodePool::defaultWorkers() {
    int cores = 0;
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) cores = CPU_COUNT(&set);
    if (cores <= 0) cores = int(std::thread::hardware_concurrency());
    return std::max(0, cores - 1);
}

}  // namespace engine
