/*
 * Parses HTML on one background thread, one page after another. readPageLater() wraps the page in
 * a shared PageReading and queues it; the worker parses it with no lock held, then stores the text
 * and ready_ under the reading's own mutex, where ready(), take() and wait() look. Abandoned
 * readings still pass through the worker, so each queued one ends up ready, if only with GaveUp.
 */
#include "engine/services/page_reader.h"

#include <deque>
#include <thread>

namespace engine {

// The worker: a queue of readings and the thread that reads them, joined at exit.
class PageReader {
  public:
    static PageReader& instance() {
        static PageReader reader;
        return reader;
    }

    static void read(PageReading& r) {
        // The copied limits point at this reading's own flag, so abandon() reaches a parse already
        // under way; r must outlive the call.
        HtmlLimits limits = r.limits_;
        limits.abandoned = &r.abandoned_;
        HtmlText text;
        if (r.abandoned_.load()) {
            text.outcome = HtmlText::Outcome::GaveUp;
            text.why = "abandoned";
        } else {
            text = readHtmlText(r.html_, limits);
        }
        // Swapping with a temporary gives the page's buffer up, which clear() could keep.
        std::string().swap(r.html_);
        std::lock_guard<std::mutex> lock(r.mutex_);
        r.text_ = std::move(text);
        r.ready_ = true;
        r.done_.notify_all();
    }

#ifdef __EMSCRIPTEN__
    void submit(std::shared_ptr<PageReading> r) {
        read(*r);
    }
#else
    void submit(std::shared_ptr<PageReading> r) {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(r));
        // joinable() stays true from the first page until the destructor joins, so at most one
        // thread is started.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_one();
    }

    ~PageReader() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            // Queued readings are not dropped: run() returns only on an empty queue, and read()
            // answers abandoned ones without parsing them.
            for (auto& r : queue_) r->abandon();
            if (current_) current_->abandon();
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

  private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, nothing left
            current_ = std::move(queue_.front());
            queue_.pop_front();
            // The unlocked read works through this local pointer, so current_ is touched only
            // under mutex_, where the destructor looks for it.
            std::shared_ptr<PageReading> r = current_;
            lock.unlock();
            read(*r);
            lock.lock();
            current_.reset();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PageReading> > queue_;
    std::shared_ptr<PageReading> current_;
    bool stopping_ = false;
    std::thread thread_;
#endif
};

bool PageReading::ready() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ready_;
}

HtmlText PageReading::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(text_);
}

bool PageReading::wait(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate covers spurious wake-ups and a text that was ready before the call; on timeout
    // the result is false.
    return done_.wait_for(lock, timeout, [this] { return ready_; });
}

std::shared_ptr<PageReading> readPageLater(std::string html, const HtmlLimits& limits) {
    auto r = std::make_shared<PageReading>();
    r->html_ = std::move(html);
    r->limits_ = limits;
    PageReader::instance().submit(r);
    return r;
}

}  // namespace engine
