#pragma once

#include <utility>

#include "engine/scene/node.h"

namespace mv {

// Lets a plain object that knows nothing of the tree (a game store, say) live as a named global
// service: the tree owns the node, the node owns the value, both for the whole run.
template <class T>
class ServiceHolder : public Node {
public:
    template <class... Args>
    explicit ServiceHolder(Args&&... args) : value_(std::forward<Args>(args)...) {}

    T& value() { return value_; }
    const T& value() const { return value_; }

private:
    T value_;
};

}  // namespace mv
