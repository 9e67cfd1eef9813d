/*
 * Finds pictures by a flattened key and keeps them in a list ordered by last use, with index_
 * pointing into it. order_, index_ and bytes_ must change together: get() adds to all three, and
 * drop() takes from all three before freeing the picture. Evictions are counted by the callers of
 * drop(), so erase() and clear() leave that counter alone.
 */
#include "engine/core/text_cache.h"

#include <utility>

namespace engine {

TextCache::TextCache(Make make, Free free, Limits limits)
    : make_(std::move(make)), free_(std::move(free)), limits_(limits) {}

TextCache::~TextCache() {
    clear();
}

std::string TextCache::flatKey(const TextKey& key) {
    std::string flat = key.font;
    // The separator keeps the numbers apart: size 12 with alignment 1 and size 1 with alignment 21
    // would otherwise both read 121.
    flat += '\x1f';
    flat += std::to_string(key.pixelSize);
    flat += '\x1f';
    flat += std::to_string(key.alignment);
    flat += '\x1f';
    flat += key.text;
    return flat;
}

const TextPicture* TextCache::get(const TextKey& key) {
    std::string flat = flatKey(key);
    if (auto found = index_.find(flat); found != index_.end()) {
        // Relinks the list node without copying it, so the iterator in index_ stays valid.
        order_.splice(order_.begin(), order_, found->second);
        found->second->lastUsed = frame_;
        ++stats_.hits;
        return &found->second->picture;
    }
    TextPicture picture;
    // A failure is not remembered; the next get() of the same key tries again.
    if (!make_ || !make_(key, picture)) return nullptr;
    ++stats_.made;
    // Room first: the oldest go while the new picture would not fit beside them.
    while (!order_.empty() && bytes_ + picture.bytes() > limits_.byteBudget) {
        ++stats_.evicted;
        drop(std::prev(order_.end()));
    }
    order_.push_front(Entry{flat, picture, frame_});
    index_.emplace(std::move(flat), order_.begin());
    bytes_ += picture.bytes();
    return &order_.front().picture;
}

void TextCache::erase(const TextKey& key) {
    if (auto found = index_.find(flatKey(key)); found != index_.end()) drop(found->second);
}

void TextCache::drop(Order::iterator it) {
    bytes_ -= it->picture.bytes();
    index_.erase(it->key);
    // Copied because the list entry is gone by the time free_ runs.
    TextPicture picture = it->picture;
    order_.erase(it);
    if (free_) free_(picture);
}

void TextCache::endFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    // The back is the least recently used, so the first entry still young enough ends the search.
    // With keepFrames 180, a picture last used at frame 5 goes at frame 210, since the check at
    // 180 finds it only 175 frames old.
    while (!order_.empty() && frame_ - order_.back().lastUsed > limits_.keepFrames) {
        ++stats_.evicted;
        drop(std::prev(order_.end()));
    }
}

void TextCache::clear() {
    while (!order_.empty()) drop(std::prev(order_.end()));
}

void TextCache::forget() {
    order_.clear();
    index_.clear();
    bytes_ = 0;
}

}  // namespace engine
