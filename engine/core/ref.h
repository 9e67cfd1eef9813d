#pragma once
// Intrusive reference counting with an autorelease pool.
//
// A new Ref starts with a count of one, owned by whoever created it. Factories call
// autorelease() so that the pool drops that first reference at the end of the frame unless
// someone (a parent node, a RefPtr) retained the object in the meantime.
//
//   Node* n = Node::create();   // autoreleased: dies at the end of the frame...
//   parent->addChild(n);        // ...unless retained, as here by its parent

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    /// Drops one reference; the object is deleted when the count reaches zero.
    void release();
    /// Hands one reference to the current autorelease pool. Returns this.
    Ref* autorelease();
    unsigned referenceCount() const { return refCount_; }

    /// Number of Ref objects alive in the process; tests use it to show nothing leaked.
    static long liveCount();

  protected:
    Ref();
    virtual ~Ref();

  private:
    unsigned refCount_ = 1;
};

/// The pool of objects whose first reference is dropped at the end of the frame.
class AutoreleasePool {
  public:
    static AutoreleasePool& instance();
    void add(Ref* object);
    /// Releases every object added so far (objects added while draining wait for the next drain).
    void drain();
    std::size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

/// Owning smart pointer that retains its object (a strong reference).
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset(T* p = nullptr) { RefPtr(p).swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

  private:
    T* p_ = nullptr;
};

/// Allocates a T, runs its build step `init(args...)` and returns it autoreleased, or
/// destroys it and returns null when the build step reports failure.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
