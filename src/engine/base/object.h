#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace mv {

using ObjectId = std::uint64_t;

class Object;

namespace detail {
// Shared between an object and every weak reference to it; outlives the object.
struct ObjectLife {
    Object* object = nullptr;
};
}  // namespace detail

// Base of everything that can be referred to across time. Ids count up from 1 and are never
// reused, so a stale id can never name a newer object.
class Object {
public:
    Object();
    virtual ~Object();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Object(Object&&) = delete;
    Object& operator=(Object&&) = delete;

    ObjectId object_id() const { return id_; }
    // Objects alive now (nodes, tweens, timers, trees...), from any thread: what a leak check
    // compares between two moments of the same state.
    static std::size_t live_count();
    // False from the moment destruction began (see expire_references).
    bool is_alive() const { return life_->object != nullptr; }

    const std::shared_ptr<detail::ObjectLife>& life() const { return life_; }

protected:
    // Makes weak references and owner-bound connections answer "gone" before the derived
    // destructor tears anything down; ~Object calls it too, for classes that never do.
    void expire_references() { life_->object = nullptr; }

private:
    ObjectId id_;
    std::shared_ptr<detail::ObjectLife> life_;
};

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(const T* object) {
        if (object && object->is_alive()) {
            life_ = object->life();
            pointer_ = const_cast<T*>(object);
        }
    }
    template <class U>
    WeakRef(const WeakRef<U>& other) : WeakRef(static_cast<T*>(other.get())) {}

    T* get() const { return (life_ && life_->object) ? pointer_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        life_.reset();
        pointer_ = nullptr;
    }

    // Compares the referenced object (null when gone).
    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.get() == b.get(); }

private:
    std::shared_ptr<detail::ObjectLife> life_;
    T* pointer_ = nullptr;
};

}  // namespace mv
