/*
 * Objects count their own references and delete themselves when release() takes the count to zero.
 * The pool owes one release per add(), so an object autoreleased twice needs two references to
 * give up.
 */
#include "engine/core/ref.h"

#include <atomic>

#include "engine/core/log.h"

namespace engine {
namespace {
std::atomic<long> g_live{0};
}

Ref::Ref() {
    ++g_live;
}
Ref::~Ref() {
    --g_live;
}

void Ref::retain() {
    ++refCount_;
}

void Ref::release() {
    if (refCount_ == 0) {
        logError("Ref::release on an object with no references left");
        return;
    }
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

long Ref::liveCount() {
    return g_live.load();
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // Releasing can run destructors that autorelease more objects; those go into the now empty
    // objects_ and leave the list being walked untouched.
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
}

}  // namespace engine
