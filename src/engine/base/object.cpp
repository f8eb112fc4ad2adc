/*
 * Hands out object ids and counts live objects in two process-wide atomics, and ties each object
 * to the life record that weak references check.
 */
#include "engine/base/object.h"

#include <atomic>

namespace mv {

namespace {
std::atomic<ObjectId> next_object_id{1};
std::atomic<std::size_t> live_objects{0};
}  // namespace

Object::Object()
    : id_(next_object_id.fetch_add(1, std::memory_order_relaxed)),
      life_(std::make_shared<detail::ObjectLife>()) {
    life_->object = this;
    // Relaxed order is enough: the counter guards no other data.
    live_objects.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() {
    expire_references();
    live_objects.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t Object::live_count() {
    return live_objects.load(std::memory_order_relaxed);
}

}  // namespace mv
