#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/object.h"
#include "engine/base/signal.h"
#include "engine/base/value.h"

namespace mv {

class SceneTree;
struct InputEvent;

enum class ProcessMode { Inherit, Pausable, Always };

// Something a node keeps alive for as long as it lives (coroutines, bound helpers). Destroyed
// with the node, before its children.
class NodeAttachment {
public:
    virtual ~NodeAttachment() = default;
    virtual bool finished() const { return false; }
};

class Node : public Object {
public:
    Node();
    explicit Node(std::string name);
    ~Node() override;

    // --- names and tree ------------------------------------------------------------------
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    Node* parent() const { return parent_; }
    SceneTree* tree() const { return tree_; }
    bool is_inside_tree() const { return tree_ != nullptr; }

    // Takes ownership; returns the child for chaining. Refuses (and returns null for) a child
    // that already has a parent or would create a cycle.
    template <class T>
    T* add_child(std::unique_ptr<T> child) {
        T* raw = child.get();
        return add_child_node(std::unique_ptr<Node>(std::move(child))) ? raw : nullptr;
    }
    template <class T, class... A>
    T* make_child(A&&... args) {
        return add_child(std::make_unique<T>(std::forward<A>(args)...));
    }
    // Detaches without destroying; the caller owns the result (null if not a child).
    std::unique_ptr<Node> remove_child(Node* child);
    // Moves this live node under another parent keeping its state, tweens and tasks.
    bool reparent(Node* new_parent);
    void move_child(Node* child, std::size_t index);
    void move_to_end();  // last child = drawn and picked above its siblings

    std::size_t child_count() const { return children_.size(); }
    Node* child(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    std::size_t index_in_parent() const;
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    bool is_ancestor_of(const Node* node) const;

    // Depth-first, pre-order; names are compared exactly.
    Node* find_child(std::string_view name, bool recursive = true) const;
    template <class T>
    T* find_child_as(std::string_view name, bool recursive = true) const {
        return dynamic_cast<T*>(find_child(name, recursive));
    }
    // Visits this node and every descendant in tree order until `fn` returns false.
    bool walk(const std::function<bool(Node&)>& fn);

    // --- lifetime ------------------------------------------------------------------------
    // Detaches now (exit hooks run), destroys at the end of the frame. Safe inside this
    // node's own signal handlers and processing.
    void queue_free();
    bool is_queued_for_deletion() const { return queued_free_; }
    // This node or one of its ancestors is queued for deletion.
    bool is_free_pending() const;

    void attach(std::unique_ptr<NodeAttachment> attachment);

    // Runs `fn` at the end of the frame unless this node is gone by then.
    void call_deferred(std::function<void()> fn);

    // --- groups and metadata -------------------------------------------------------------
    void add_to_group(std::string group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return groups_; }

    void set_meta(std::string key, Value value);
    const Value& get_meta(std::string_view key) const;  // Nil when absent
    bool has_meta(std::string_view key) const;
    void remove_meta(std::string_view key);

    // --- processing ----------------------------------------------------------------------
    ProcessMode process_mode() const { return process_mode_; }
    void set_process_mode(ProcessMode mode) { process_mode_ = mode; }
    // Whether this node runs now, given the tree's pause and the inherited mode.
    bool can_process() const;
    bool resolved_pausable() const;

    void set_process(bool on) { process_ = on; }
    bool is_processing() const { return process_; }
    void set_process_input(bool on) { process_input_ = on; }
    bool is_processing_input() const { return process_input_; }
    void set_process_unhandled_input(bool on) { process_unhandled_input_ = on; }
    bool is_processing_unhandled_input() const { return process_unhandled_input_; }

    // --- screen queries --------------------------------------------------------------------
    // Optional yes/no questions other code may ask the current screen; no answer is nullopt.
    void set_query(std::string name, std::function<bool()> answer);
    virtual std::optional<bool> answer_query(std::string_view name) const;

    Signal<> tree_entered;
    Signal<> tree_exiting;
    Signal<> ready;

    // --- overridable hooks ---------------------------------------------------------------
    virtual void _enter_tree() {}
    virtual void _exit_tree() {}
    virtual void _ready() {}  // once, after the first entry, children first
    virtual void _process(double /*delta*/) {}
    virtual void _input(const InputEvent&) {}
    virtual void _unhandled_input(const InputEvent&) {}
    // Called for this node and every descendant when the parent changes (used for geometry).
    virtual void _parent_changed() {}
    // Called on the parent after a child was added, removed or moved.
    virtual void _child_order_changed() {}

private:
    friend class SceneTree;
    bool add_child_node(std::unique_ptr<Node> child);
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    void propagate_parent_changed();
    std::unique_ptr<Node> detach_child(Node* child);

    std::string name_;
    Node* parent_ = nullptr;
    SceneTree* tree_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::string> groups_;
    ValueMap meta_;
    std::vector<std::pair<std::string, std::function<bool()>>> queries_;
    std::vector<std::unique_ptr<NodeAttachment>> attachments_;
    ProcessMode process_mode_ = ProcessMode::Inherit;
    bool process_ = false;
    bool process_input_ = false;
    bool process_unhandled_input_ = false;
    bool queued_free_ = false;
    bool ready_done_ = false;
    bool exiting_ = false;
};

}  // namespace mv
