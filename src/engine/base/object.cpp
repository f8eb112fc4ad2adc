#include "engine/base/object.h"

#include <atomic>

namespace mv {

namespace {
std::atomic<ObjectId> next_object_id{1};
}

Object::Object()
    : id_(next_object_id.fetch_add(1, std::memory_order_relaxed)),
      life_(std::make_shared<detail::ObjectLife>()) {
    life_->object = this;
}

Object::~Object() { expire_references(); }

}  // namespace mv
