#include "engine/assets/decode_pool.h"

#include <sched.h>

#include <algorithm>

namespace engine {

DecodePool::DecodePool(int workers) {
    for (int i = 0; i < std::clamp(workers, 0, 64); ++i)
        workers_.emplace_back([this] { workLoop(); });
}

DecodePool::~DecodePool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void DecodePool::submit(std::shared_ptr<DecodeJob> job) {
    if (!job) return;
    if (workers_.empty()) {
        job->runIfUnclaimed();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::future<DecodedPixels> DecodePool::run(std::function<DecodedPixels()> work) {
    auto job = std::make_shared<DecodeJob>(std::move(work));
    std::future<DecodedPixels> result = job->result();
    submit(std::move(job));
    return result;
}

void DecodePool::workLoop() {
    for (;;) {
        std::shared_ptr<DecodeJob> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and everything queued is done
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job->runIfUnclaimed();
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
