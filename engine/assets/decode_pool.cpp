#include "engine/assets/decode_pool.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

// How much lower than the rest of the process a worker runs (nice steps).
constexpr int kWorkerNiceness = 5;

// Decodes give way to the thread that draws the frames when the machine is busy: on Linux a
// thread has a priority of its own, and a worker's is set a few steps below the process's.
// On an idle core it changes nothing.
void giveWayToTheFrameLoop() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const id_t thread = id_t(::syscall(SYS_gettid));
    errno = 0;
    int now = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0) ::setpriority(PRIO_PROCESS, thread, std::min(19, now + kWorkerNiceness));
#endif
}

}  // namespace

DecodePool::DecodePool(int workers) {
    for (int i = 0; i < std::clamp(workers, 0, 64); ++i)
        workers_.emplace_back([this] {
            giveWayToTheFrameLoop();
            workLoop();
        });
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
