#pragma once
// Reads web pages' text off the main thread: one worker thread for the process parses the
// pages handed to it in turn, within their limits (html_limits.h), and the caller picks the
// text up when it is ready, never waiting for it.
//
//   std::shared_ptr<PageReading> r = readPageLater(std::move(body));
//   ... each frame: if (r->ready()) show(r->take());
//   r->abandon();   // not wanted any more: the worker stops on it as soon as it can
//
// Without threads (the web build) the page is read at once.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "engine/services/html_text.h"

namespace engine {

class PageReading;

/// Starts reading `html` within `limits` (their `abandoned` is the reading's own).
std::shared_ptr<PageReading> readPageLater(std::string html, const HtmlLimits& limits = {});

class PageReading {
  public:
    /// Whether the text is there to take.
    bool ready() const;
    /// The text read (once ready; empty blocks after the first take).
    HtmlText take();
    /// The text is not wanted: the worker skips or stops reading it.
    void abandon() { abandoned_.store(true); }
    /// Blocks until the text is ready or `timeout` passed (for tests and tools, never frames).
    bool wait(std::chrono::milliseconds timeout) const;

  private:
    friend class PageReader;
    friend std::shared_ptr<PageReading> readPageLater(std::string html, const HtmlLimits& limits);
    std::string html_;
    HtmlLimits limits_;
    std::atomic<bool> abandoned_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
    bool ready_ = false;
    HtmlText text_;
};

}  // namespace engine
