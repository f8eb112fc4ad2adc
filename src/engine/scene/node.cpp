/*
 * Links nodes into an owned tree: a parent holds its children through unique_ptr, and a child
 * keeps plain pointers back to its parent and its SceneTree. Adding a subtree links it first, then
 * runs the parent-changed and enter hooks downwards and the ready hooks upwards. Removing one runs
 * the exit hooks while the links still stand and cuts them afterwards. Reparenting and queue_free
 * reuse that detach path, while deferred calls and end-of-frame deletion are handed to the
 * SceneTree.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/scene/scene_tree.h"

namespace mv {

Node::Node() = default;
Node::Node(std::string name) : name_(std::move(name)) {}

// No exit hooks run from here; a node that needs _exit_tree must be detached first, as
// remove_child and queue_free do.
Node::~Node() {
    expire_references();
    // Suspended coroutines and other attachments go before the children they may point at.
    attachments_.clear();
    // Last child first, so later siblings never outlive the ones drawn below them.
    while (!children_.empty()) children_.pop_back();
}

// A node is not its own ancestor, and null gives false, so callers test for the node itself
// separately.
bool Node::is_ancestor_of(const Node* node) const {
    for (const Node* p = node ? node->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

bool Node::add_child_node(std::unique_ptr<Node> child) {
    // If A is above B, adding A under B is refused because A is an ancestor of B. The parameter
    // still owns a refused child, which is destroyed on return.
    if (!child || child->parent_ || child.get() == this || child->is_ancestor_of(this)) return false;
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    raw->propagate_parent_changed();
    if (tree_) {
        // The subtree enters as a whole before ready starts, so a _ready hook finds its
        // descendants already in the tree.
        raw->propagate_enter(tree_);
        raw->propagate_ready();
    }
    _child_order_changed();
    return true;
}

std::unique_ptr<Node> Node::detach_child(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Exit hooks run while parent_ is still set, so they can still look upwards.
    if (child->tree_) child->propagate_exit();
    // Exit hooks may have moved things around; look the child up again.
    it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    std::unique_ptr<Node> owned = detach_child(child);
    if (owned) {
        owned->propagate_parent_changed();
        _child_order_changed();
    }
    return owned;
}

bool Node::reparent(Node* new_parent) {
    // A node without a parent is refused because there is no owning pointer to take over.
    if (!parent_ || !new_parent || new_parent == this || is_ancestor_of(new_parent)) return false;
    if (new_parent == parent_) {
        // Under the same parent only the order changes, with no exit or enter hooks.
        move_to_end();
        return true;
    }
    // detach_child clears parent_, so the old parent is remembered for the order hook below.
    Node* old_parent = parent_;
    std::unique_ptr<Node> self = old_parent->detach_child(this);
    if (!self) return false;
    old_parent->_child_order_changed();
    return new_parent->add_child_node(std::move(self));
}

void Node::move_child(Node* child, std::size_t index) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    // The index counts positions after the removal. In A, B, C, moving A to 1 gives B, A, C;
    // moving it to 3 is clamped to 2 and gives B, C, A.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    _child_order_changed();
}

void Node::move_to_end() {
    if (parent_) parent_->move_child(this, parent_->children_.size());
}

std::size_t Node::index_in_parent() const {
    if (!parent_) return 0;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return i;
    return 0;
}

Node* Node::find_child(std::string_view name, bool recursive) const {
    // Direct children are all checked before any deeper level, so a direct child wins over a match
    // nested in an earlier sibling. The node itself is not tested.
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    if (!recursive) return nullptr;
    for (const auto& c : children_)
        if (Node* found = c->find_child(name, true)) return found;
    return nullptr;
}

bool Node::walk(const std::function<bool(Node&)>& fn) {
    if (!fn(*this)) return false;
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->walk(fn)) return false;
    return true;
}

void Node::propagate_enter(SceneTree* tree) {
    tree_ = tree;
    exiting_ = false;
    _enter_tree();
    tree_entered.emit();
    // A child added by _enter_tree has already entered through add_child_node, because tree_ was
    // set first. The tree check keeps it from entering twice.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->tree_ != tree) children_[i]->propagate_enter(tree);
}

void Node::propagate_ready() {
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_ready();
    // The flag is set before the hook and stays set, so leaving and entering the tree again does
    // not repeat _ready.
    if (!ready_done_ && tree_) {
        ready_done_ = true;
        _ready();
        ready.emit();
    }
}

void Node::propagate_exit() {
    exiting_ = true;
    // Children leave first, last child first, like a stack unwinding.
    for (std::size_t i = children_.size(); i-- > 0;)
        if (i < children_.size() && children_[i]->tree_) children_[i]->propagate_exit();
    _exit_tree();
    tree_exiting.emit();
    tree_ = nullptr;
}

void Node::propagate_parent_changed() {
    _parent_changed();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_parent_changed();
}

void Node::queue_free() {
    if (queued_free_) return;
    // Set before the removal, so an exit hook that calls queue_free again returns at once.
    queued_free_ = true;
    // Read before remove_child, because leaving the tree clears tree_.
    SceneTree* tree = tree_ ? tree_ : SceneTree::current();
    std::unique_ptr<Node> self;
    if (parent_) self = parent_->remove_child(this);
    if (!self) {
        // A root or a node outside any parent: nobody here owns it, so only mark it. Its owner
        // sees is_queued_for_deletion().
        return;
    }
    if (tree) {
        tree->queue_delete(std::move(self));
    } else {
        self.reset();
    }
}

bool Node::is_free_pending() const {
    // A queued node has lost its parent, but its descendants still reach it through parent_ and so
    // report true too.
    for (const Node* n = this; n; n = n->parent_)
        if (n->queued_free_) return true;
    return false;
}

void Node::attach(std::unique_ptr<NodeAttachment> attachment) {
    // Finished attachments are swept out when a new one arrives, so they may linger until then.
    std::erase_if(attachments_, [](const auto& a) { return a->finished(); });
    if (attachment) attachments_.push_back(std::move(attachment));
}

void Node::call_deferred(std::function<void()> fn) {
    // A node outside a tree uses the newest live tree; if there is none, the call is dropped.
    SceneTree* tree = tree_ ? tree_ : SceneTree::current();
    if (tree) tree->call_deferred(this, std::move(fn));
}

void Node::add_to_group(std::string group) {
    if (!is_in_group(group)) groups_.push_back(std::move(group));
}

void Node::remove_from_group(std::string_view group) {
    std::erase_if(groups_, [&](const std::string& g) { return g == group; });
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::set_meta(std::string key, Value value) { meta_.set(std::move(key), std::move(value)); }

const Value& Node::get_meta(std::string_view key) const { return meta_.get(key); }

bool Node::has_meta(std::string_view key) const { return meta_.contains(key); }

void Node::remove_meta(std::string_view key) { meta_.erase(key); }

bool Node::resolved_pausable() const {
    // The nearest explicit mode wins. An Inherit child of an Always node is not pausable even
    // under a Pausable root, and a chain of only Inherit counts as pausable.
    for (const Node* n = this; n; n = n->parent_) {
        if (n->process_mode_ == ProcessMode::Always) return false;
        if (n->process_mode_ == ProcessMode::Pausable) return true;
    }
    return true;
}

bool Node::can_process() const {
    if (!tree_) return false;
    return !tree_->is_paused() || !resolved_pausable();
}

void Node::set_query(std::string name, std::function<bool()> answer) {
    // Replacing in place keeps one entry per name. Setting an empty function makes answer_query
    // return nullopt again.
    for (auto& [n, fn] : queries_) {
        if (n == name) {
            fn = std::move(answer);
            return;
        }
    }
    queries_.emplace_back(std::move(name), std::move(answer));
}

std::optional<bool> Node::answer_query(std::string_view name) const {
    for (const auto& [n, fn] : queries_)
        if (n == name && fn) return fn();
    return std::nullopt;
}

}  // namespace mv
