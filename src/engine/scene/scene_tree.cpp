/*
 * Runs the frame loop and owns what lives in it: the root node, the current screen, the services,
 * the systems and the queues for deferred calls and deletions. A step delivers window notices,
 * then input, then time and processing, then layout, and empties both queues before rendering. An
 * input event travels from the _input hooks through the systems to the _unhandled_input hooks
 * until something handles it. Shutdown takes everything down in a fixed order, after which step,
 * dispatch_input, scene changes and add_service refuse to work.
 */
#include "engine/scene/scene_tree.h"

#include <algorithm>

#include "engine/scene/canvas_item.h"

namespace mv {

namespace {
std::vector<SceneTree*>& live_trees() {
    // Trees are listed in order of construction, so current() returns the newest one still alive.
    static std::vector<SceneTree*> trees;
    return trees;
}
}  // namespace

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
    live_trees().push_back(this);
    // Ends the Inherit chain at the root with an explicit mode.
    root_->set_process_mode(ProcessMode::Pausable);
    // The root enters the tree right here, so a node added to it later gets its enter and ready
    // hooks during add_child.
    root_->propagate_enter(this);
    root_->propagate_ready();
}

SceneTree::~SceneTree() {
    shutdown();
    std::erase(live_trees(), this);
}

SceneTree* SceneTree::current() {
    return live_trees().empty() ? nullptr : live_trees().back();
}

void SceneTree::shutdown() {
    if (shut_down_)
        return;
    // Set before any callback runs, so a nested call, or the destructor after an explicit
    // shutdown, returns at once.
    shut_down_ = true;
    // Last registered first, while the services' nodes and the screen are still in place.
    for (auto it = services_.rbegin(); it != services_.rend(); ++it)
        if (it->on_shutdown)
            it->on_shutdown();
    // The screen goes before the services, so its exit hooks can still find them through
    // service().
    if (Node* scene = current_scene_.get()) {
        std::unique_ptr<Node> owned = root_->remove_child(scene);
        owned.reset();
    }
    for (auto it = services_.rbegin(); it != services_.rend(); ++it) {
        if (Node* node = it->node.get())
            root_->remove_child(node).reset();
    }
    services_.clear();
    // The root has no parent to detach it, so its exit hooks are started directly.
    root_->propagate_exit();
    root_.reset();
    // Destroys the nodes still waiting for the end of a frame. Deferred calls still queued are
    // dropped without running.
    frees_.clear();
    deferred_.clear();
    // Systems may hold timers and tweens whose callbacks refer to nodes: they go last.
    systems_.clear();
}

// --- frame ------------------------------------------------------------------------------------

void SceneTree::step(double delta) {
    if (shut_down_)
        return;
    in_frame_ = true;
    // A negative delta counts as 0, so time does not run backwards.
    frame_delta_ = std::max(0.0, delta);

    std::vector<InputEvent> input;
    if (source_)
        source_->poll(input, pending_notices_);
    // Notices come before input, so input handlers already see the new canvas size.
    deliver_notices();
    // Events that were already pending go ahead of the ones just polled, which keeps them in order
    // of arrival.
    input.insert(input.begin(), std::make_move_iterator(pending_input_.begin()),
                 std::make_move_iterator(pending_input_.end()));
    // Emptied before dispatch, so an event added to it by a handler stays for the next step.
    pending_input_.clear();
    for (const InputEvent& event : input)
        dispatch_input(event);

    // Game time stands still while paused, hidden or in the background, but the phases below still
    // run with the full delta.
    if (!paused_ && window_shown_ && !app_in_background_)
        game_time_ += frame_delta_;
    run_phase(FramePhase::FrameWaits, frame_delta_);
    run_phase(FramePhase::Advance, frame_delta_);
    run_process(frame_delta_);
    run_phase(FramePhase::Layout, frame_delta_);
    // Deferred calls run before the deletions, so a node they pass to queue_free is destroyed in
    // this same frame, before rendering.
    flush_deferred();
    flush_frees();
    run_phase(FramePhase::Render, frame_delta_);
    if (render_)
        render_();
    ++frame_count_;
    in_frame_ = false;
}

void SceneTree::run_phase(FramePhase phase, double delta) {
    // Index loop: a system may create another while running.
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].second->on_phase(phase, delta);
}

void SceneTree::deliver_notices() {
    std::vector<WindowNotice> notices;
    // Swapping the list out lets a signal handler post new notices without disturbing this loop;
    // they wait for the next delivery.
    notices.swap(pending_notices_);
    bool resized = false;
    for (const WindowNotice& n : notices) {
        switch (n.type) {
            case WindowNotice::Type::SizeChanged:
                // Several per change are normal; screens rebuild once, for the final size.
                if (n.size.x > 0 && n.size.y > 0 && !(n.size == canvas_size_)) {
                    // On an 800x600 canvas, notices for 1024x768 and then 1280x720 update the size
                    // twice but are announced once, after the loop.
                    canvas_size_ = n.size;
                    resized = true;
                }
                break;
            case WindowNotice::Type::CloseRequested:
                close_requested.emit();
                break;
            case WindowNotice::Type::FocusIn:
                focus_changed.emit(true);
                break;
            case WindowNotice::Type::FocusOut:
                focus_changed.emit(false);
                break;
            case WindowNotice::Type::AppPaused:
                // Set before the signal, so listeners already see the new state.
                app_in_background_ = true;
                app_paused_changed.emit(true);
                break;
            case WindowNotice::Type::AppResumed:
                app_in_background_ = false;
                app_paused_changed.emit(false);
                break;
            case WindowNotice::Type::VisibilityChanged:
                window_shown_ = n.flag;
                visibility_changed.emit(n.flag);
                break;
            case WindowNotice::Type::OrientationChanged:
                orientation_changed.emit(n.orientation);
                break;
            case WindowNotice::Type::PointerLeft:
                for (std::size_t i = 0; i < systems_.size(); ++i)
                    systems_[i].second->on_pointer_left_window();
                pointer_left_window.emit();
                break;
        }
    }
    if (resized)
        announce_canvas_resized();
}

void SceneTree::set_canvas_size(Vec2 size) {
    // Empty and unchanged sizes are ignored, so setting the same size again does not trigger a
    // rebuild.
    if (size.x <= 0 || size.y <= 0 || size == canvas_size_)
        return;
    canvas_size_ = size;
    announce_canvas_resized();
}

void SceneTree::announce_canvas_resized() {
    // Systems are told before the signal, so its listeners find them already informed.
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].second->on_canvas_resized();
    size_changed.emit();
}

namespace {
// Lists the nodes whose flag is set, parents before children. Weak references let the callers run
// hooks that destroy nodes still waiting in the list.
void collect(Node& node, std::vector<WeakRef<Node>>& out, bool (Node::*flag)() const) {
    if ((node.*flag)())
        out.emplace_back(&node);
    for (const auto& c : node.children())
        collect(*c, out, flag);
}
}  // namespace

void SceneTree::run_process(double delta) {
    std::vector<WeakRef<Node>> nodes;
    // The list is fixed before the first hook, so a node added by a _process call gets its own
    // first call in the next frame.
    collect(*root_, nodes, &Node::is_processing);
    for (const auto& ref : nodes) {
        Node* node = ref.get();
        // Everything is checked again because an earlier node may have freed, moved, paused or
        // switched off this one.
        if (node && node->tree() == this && node->is_processing() && node->can_process())
            node->_process(delta);
    }
}

// --- input ------------------------------------------------------------------------------------

void SceneTree::dispatch_input(const InputEvent& event) {
    if (shut_down_)
        return;
    dispatch_one(event);
    const bool first_finger = event.finger == 0;
    // Only the first finger drives the mouse, so a second one does not make the pointer jump. The
    // touch event goes out first, then its mouse copy: a press or lift becomes a left button
    // event, a drag becomes motion with the left button held.
    if (emulate_mouse_from_touch_ && first_finger &&
        (event.type == InputEvent::Type::Touch || event.type == InputEvent::Type::TouchDrag)) {
        InputEvent mouse =
            event.type == InputEvent::Type::Touch
                ? InputEvent::mouse_button(event.global_position, MouseButton::Left, event.pressed)
                : InputEvent::mouse_motion(event.global_position, event.relative,
                                           mouse_button_bit(MouseButton::Left));
        // A lifted finger no longer holds a button.
        if (event.type == InputEvent::Type::Touch && !event.pressed)
            mouse.button_mask = 0;
        mouse.emulated_from_touch = true;
        dispatch_one(mouse);
    }
}

Vec2 SceneTree::pointer_position() const {
    // Until the first mouse event has been dispatched, the source is asked directly; after that
    // the last event's position counts.
    if (!pointer_known_ && source_)
        if (const auto p = source_->current_pointer_position())
            return *p;
    return pointer_position_;
}

bool SceneTree::deliver_to_nodes(const InputEvent& event, bool (Node::*wants)() const,
                                 void (Node::*hook)(const InputEvent&)) {
    std::vector<WeakRef<Node>> nodes;
    collect(*root_, nodes, wants);
    // Last in tree order first: later siblings are drawn above earlier ones, children above
    // their parents.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        Node* node = it->get();
        if (!node || node->tree() != this || !node->can_process())
            continue;
        (node->*hook)(event);
        // A node that leaves the tree in its own hook counts as having consumed the event. A
        // dialog that closes on a key press thus does not pass that key on to the nodes below it.
        if (!*it || (*it)->tree() != this)
            input_handled_ = true;
        if (input_handled_)
            return true;
    }
    return false;
}

void SceneTree::dispatch_one(const InputEvent& event) {
    input_handled_ = false;
    if (event.is_mouse()) {
        // Stored before anyone sees the event, so pointer_position() is already current inside the
        // handlers.
        pointer_position_ = event.global_position;
        pointer_known_ = true;
    }
    input_observed.emit(event);
    input_handled_ = false;  // observers never consume
    if (deliver_to_nodes(event, &Node::is_processing_input, &Node::_input))
        return;

    // The first system to return true, or to mark the input as handled, ends the round, and
    // _unhandled_input is then skipped.
    for (std::size_t i = 0; i < systems_.size() && !input_handled_; ++i)
        if (systems_[i].second->on_gui_input(event))
            input_handled_ = true;
    if (input_handled_)
        return;

    deliver_to_nodes(event, &Node::is_processing_unhandled_input, &Node::_unhandled_input);
}

// --- deferred ---------------------------------------------------------------------------------

void SceneTree::call_deferred(std::function<void()> fn) {
    // Without an owner the flush runs the call unconditionally.
    if (fn)
        deferred_.push_back({nullptr, false, std::move(fn)});
}

void SceneTree::call_deferred(const Object* owner, std::function<void()> fn) {
    if (!fn)
        return;
    if (!owner)
        return call_deferred(std::move(fn));
    if (!owner->is_alive())
        return;
    // Keeps the owner's life record rather than the owner, so the flush can tell whether the
    // object still exists.
    deferred_.push_back({owner->life(), true, std::move(fn)});
}

void SceneTree::flush_deferred() {
    // Calls queued while this runs join the same flush, in order.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before it is called, because a call that queues another may reallocate
        // deferred_.
        Deferred call = std::move(deferred_[i]);
        if (call.owned && !(call.owner && call.owner->object))
            continue;
        call.fn();
    }
    deferred_.clear();
}

void SceneTree::queue_delete(std::unique_ptr<Node> node) {
    if (node)
        frees_.push_back(std::move(node));
}

void SceneTree::flush_frees() {
    while (!frees_.empty()) {
        // Each round destroys a separate batch, so a destructor that queues a node does not touch
        // the vector being cleared. If destroying A queues B, B goes in the next round.
        std::vector<std::unique_ptr<Node>> batch;
        batch.swap(frees_);
        batch.clear();  // destructors may queue more
    }
}

// --- groups -----------------------------------------------------------------------------------

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group, const Node* under) const {
    std::vector<Node*> out;
    // The start node itself is searched too. After shutdown there is no root, and the result is
    // empty.
    Node* start = const_cast<Node*>(under ? under : root_.get());
    if (!start)
        return out;
    start->walk([&](Node& n) {
        if (n.is_in_group(group))
            out.push_back(&n);
        return true;
    });
    return out;
}

std::vector<Node*> SceneTree::visible_nodes_in_group(std::string_view group) const {
    const Node* scene = current_scene_.get();
    if (!scene)
        return {};
    std::vector<Node*> out = nodes_in_group(group, scene);
    std::erase_if(out, [](Node* n) {
        const auto* item = dynamic_cast<const CanvasItem*>(n);
        // Nodes that are not canvas items have no visibility to test and stay in the list.
        return item && !item->is_visible_in_tree();
    });
    return out;
}

// --- scenes -----------------------------------------------------------------------------------

void SceneTree::register_scene(std::string path, SceneFactory factory,
                               std::vector<std::string> pictures) {
    for (auto& s : scenes_) {
        // Registering a path again replaces its entry, so a path occurs once and the lookups can
        // stop at the first match.
        if (s.path == path) {
            s.factory = std::move(factory);
            s.pictures = std::move(pictures);
            return;
        }
    }
    scenes_.push_back({std::move(path), std::move(factory), std::move(pictures)});
}

bool SceneTree::has_scene(std::string_view path) const {
    return std::any_of(scenes_.begin(), scenes_.end(),
                       [&](const auto& s) { return s.path == path; });
}

const std::vector<std::string>& SceneTree::scene_pictures(std::string_view path) const {
    // A static empty list gives unknown paths something valid to refer to. For known paths the
    // reference points into scenes_, so it should not be kept across register_scene.
    static const std::vector<std::string> none;
    for (const auto& s : scenes_)
        if (s.path == path)
            return s.pictures;
    return none;
}

std::unique_ptr<Node> SceneTree::instantiate_scene(std::string_view path) const {
    for (const auto& s : scenes_)
        if (s.path == path && s.factory)
            return s.factory();
    return nullptr;
}

int SceneTree::change_scene_to_path(std::string_view path) {
    if (!has_scene(path))
        return SCENE_ERR_NOT_REGISTERED;
    std::unique_ptr<Node> scene = instantiate_scene(path);
    // A registered path still fails here when its factory is empty or returns null, which gives a
    // different error from an unknown path.
    if (!scene)
        return SCENE_ERR_CANT_CREATE;
    return change_scene_to_node(std::move(scene));
}

int SceneTree::change_scene_to_node(std::unique_ptr<Node> scene) {
    if (!scene || scene->parent() || shut_down_)
        return SCENE_ERR_INVALID;
    // The old screen is detached at once and destroyed at the end of the frame, so it may ask for
    // the change from its own handler. Its exit hooks finish before the new screen enters.
    if (Node* old = current_scene_.get())
        old->queue_free();
    Node* added = root_->add_child(std::move(scene));
    // Set only after add_child returns, so during the new screen's _enter_tree and _ready,
    // ask_screen does not reach it yet.
    current_scene_ = WeakRef<Node>(added);
    return SCENE_OK;
}

std::optional<bool> SceneTree::ask_screen(std::string_view query) const {
    // Having no screen and having a screen without an answer both give nullopt.
    const Node* scene = current_scene_.get();
    if (!scene)
        return std::nullopt;
    return scene->answer_query(query);
}

// --- services ---------------------------------------------------------------------------------

Node* SceneTree::add_service(std::string name, std::unique_ptr<Node> node,
                             std::function<void()> on_shutdown) {
    if (!node || shut_down_ || service(name))
        return nullptr;
    node->set_name(name);
    Node* raw = root_->add_child(std::move(node));
    if (!raw)
        return nullptr;
    // Services sit before the screen so that they process and receive input first.
    std::size_t index = 0;
    // Counts only services whose node is still alive. With two of them the new one goes to index
    // 2, behind both and ahead of the screen. run_process therefore reaches it before the screen,
    // while deliver_to_nodes, which goes backwards, reaches it after.
    for (const auto& s : services_)
        if (s.node)
            ++index;
    root_->move_child(raw, index);
    services_.push_back({std::move(name), WeakRef<Node>(raw), std::move(on_shutdown)});
    return raw;
}

Node* SceneTree::service(std::string_view name) const {
    // The entry holds a weak reference, so a service whose node was destroyed gives null.
    for (const auto& s : services_)
        if (s.name == name)
            return s.node.get();
    return nullptr;
}

}  // namespace mv
