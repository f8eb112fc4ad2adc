/*
 * Routes pointer, touch and key events to controls and keeps the state they share: hover, focus,
 * pointer capture, the running drag and the queued container sorts. Pointer events find their
 * target with pick(), which searches the layers from the top down, and then bubble through parent
 * controls. Key events start at the focused control and, if nothing there takes them, may move the
 * focus. Handlers can free controls or change this state, so controls are held through weak
 * references and state is read again after callbacks. Once per frame on_phase() settles layout and
 * then presents the tooltip.
 */
#include "engine/gui/gui_system.h"

#include <algorithm>
#include <climits>

#include "engine/gui/container.h"
#include "engine/gui/tooltip_popup.h"
#include "engine/scene/canvas_layer.h"

namespace mv {

namespace {

constexpr int PREVIEW_LAYER_LEVEL = INT_MAX / 2;

struct PickLayer {
    int level;
    int order;  // tree order; the base canvas sits below layers of its level
    Node* root;
    Transform2D xf;
};

// Layers inside hidden items or hidden layers are not drawn, so they are not visited either.
void gather_layers(Node& n, std::vector<PickLayer>& out, int& order, const CanvasLayer* skip) {
    for (const auto& c : n.children()) {
        if (auto* layer = dynamic_cast<CanvasLayer*>(c.get())) {
            if (!layer->is_visible())
                continue;
            // Leaves out only the skipped layer itself; the walk still goes on into its children.
            if (layer != skip)
                out.push_back({layer->level(), order++, layer, layer->get_transform()});
        } else if (auto* item = dynamic_cast<CanvasItem*>(c.get()); item && !item->is_visible()) {
            continue;
        }
        gather_layers(*c, out, order, skip);
    }
}

// The base canvas and every visible layer, highest level first; within a level, later in the
// tree first, the base canvas below the layers of level 0.
std::vector<PickLayer> layers_top_down(Node& root, const CanvasLayer* skip) {
    std::vector<PickLayer> layers;
    int order = 0;
    layers.push_back({0, -1, &root, {}});
    gather_layers(root, layers, order, skip);
    std::stable_sort(layers.begin(), layers.end(), [](const PickLayer& a, const PickLayer& b) {
        return a.level != b.level ? a.level > b.level : a.order > b.order;
    });
    return layers;
}

// Always and Pausable decide for themselves; any other mode takes over the parent's answer.
bool resolve_pausable(ProcessMode mode, bool inherited) {
    if (mode == ProcessMode::Always)
        return false;
    if (mode == ProcessMode::Pausable)
        return true;
    return inherited;
}

// Returns the frontmost control at canvas point p, or null. Siblings are tried from last to first
// and a child's subtree before the child itself, so whatever is drawn later wins. Nested canvas
// layers are passed over because pick() searches them as entries of their own.
Control* pick_in(Node& n, const Transform2D& parent_xf, bool pausable_parent, Vec2 p,
                 const PickLayer& layer, bool paused) {
    const auto& kids = n.children();
    for (std::size_t i = kids.size(); i-- > 0;) {
        Node* child = kids[i].get();
        if (dynamic_cast<CanvasLayer*>(child))
            continue;
        const bool pausable = resolve_pausable(child->process_mode(), pausable_parent);
        auto* item = dynamic_cast<CanvasItem*>(child);
        // A plain node has no transform, so its children continue from the parent's, but its
        // process mode still counts for them.
        if (!item) {
            if (Control* hit = pick_in(*child, parent_xf, pausable, p, layer, paused))
                return hit;
            continue;
        }
        if (!item->is_visible())
            continue;
        // A top-level item ignores its ancestors' transforms and starts again from the layer's.
        const Transform2D xf =
            (item->is_top_level() ? layer.xf : parent_xf) * item->get_transform();
        auto* control = dynamic_cast<Control*>(item);
        // A clipping control that misses the point rules out its whole subtree. Without clipping,
        // children that stick out of their parent can still be hit.
        if (control && control->clips_contents() &&
            !control->_has_point(xf.affine_inverse().xform(p)))
            continue;
        if (Control* hit = pick_in(*child, xf, pausable, p, layer, paused))
            return hit;
        // While the tree is paused, a pausable control is passed over, so the point can reach an
        // unpaused control behind it.
        if (control && control->mouse_filter() != MouseFilter::Ignore && !(paused && pausable) &&
            control->_has_point(xf.affine_inverse().xform(p)))
            return control;
    }
    return nullptr;
}

bool is_wheel(MouseButton b) {
    return b == MouseButton::WheelUp || b == MouseButton::WheelDown ||
           b == MouseButton::WheelLeft || b == MouseButton::WheelRight;
}

}  // namespace

GuiSystem::GuiSystem(SceneTree& tree) : tree_(tree) {
    // This is the default presenter; on_phase() tests it before the call, so clearing it turns
    // tooltips off.
    tooltip_presenter = &TooltipPopup::present;
}

GuiSystem::~GuiSystem() = default;

// --- picking ------------------------------------------------------------------------------------

Control* GuiSystem::pick(Vec2 p, bool skip_preview) const {
    Node* root = tree_.root();
    if (!root)
        return nullptr;
    const std::vector<PickLayer> layers =
        layers_top_down(*root, skip_preview ? preview_layer_.get() : nullptr);
    const bool paused = tree_.is_paused();
    for (const PickLayer& layer : layers) {
        // pick_in() starts with the children of the layer's root, so the root's own process mode
        // has to be resolved here.
        const bool pausable =
            layer.root == root
                ? true
                : resolve_pausable(layer.root->process_mode(), layer.root->resolved_pausable());
        if (Control* hit = pick_in(*layer.root, layer.xf, pausable, p, layer, paused))
            return hit;
    }
    return nullptr;
}

Control* GuiSystem::control_at(Vec2 canvas_point) const {
    return pick(canvas_point, true);
}

// --- delivery -----------------------------------------------------------------------------------

bool GuiSystem::deliver(Control* c, const InputEvent& event) {
    // Each control gets its own copy, with position converted to its space; global_position stays
    // in canvas space.
    InputEvent local = event;
    if (event.is_pointer())
        local.position = c->to_local(event.global_position);
    WeakRef<Control> alive(c);
    c->_gui_input(local);
    // _gui_input() may have freed the control or taken it out of the tree, and then the signal
    // must not be emitted.
    if (alive && c->is_inside_tree())
        c->gui_input.emit(local);
    // Freed, or detached by queue_free: the control took the event with it.
    return alive && c->is_inside_tree();
}

// Offers the event to target and then to its parent controls. The climb ends with true when a
// control accepts the event, disappears while handling it or has the Stop filter. Controls that
// ignore the mouse or can't process are stepped over, so a Stop control that can't process does
// not block its parents.
bool GuiSystem::bubble_pointer(Control* target, const InputEvent& event) {
    WeakRef<Control> cur(target);
    while (Control* c = cur.get()) {
        // Taken before delivery, because the handler may free c or move it elsewhere in the tree.
        WeakRef<Control> next(c->parent_control());
        const MouseFilter filter = c->mouse_filter();
        if (filter != MouseFilter::Ignore && c->can_process()) {
            accepted_ = false;
            if (!deliver(c, event))
                return true;  // gone with its own handler: the event was its
            if (accepted_)
                return true;
            if (filter == MouseFilter::Stop)
                return true;
        }
        cur = next;
    }
    return false;
}

// Climbs like bubble_pointer(), but mouse filters play no part: keys go on upwards until a control
// accepts them or disappears.
bool GuiSystem::bubble_keys(Control* target, const InputEvent& event) {
    WeakRef<Control> cur(target);
    while (Control* c = cur.get()) {
        WeakRef<Control> next(c->parent_control());
        if (c->can_process()) {
            accepted_ = false;
            if (!deliver(c, event))
                return true;
            if (accepted_)
                return true;
        }
        cur = next;
    }
    return false;
}

bool GuiSystem::on_gui_input(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::MouseButton:
            return handle_mouse_button(e);
        case InputEvent::Type::MouseMotion:
            return handle_mouse_motion(e);
        case InputEvent::Type::Touch:
        case InputEvent::Type::TouchDrag:
            return handle_touch(e);
        case InputEvent::Type::Key:
        case InputEvent::Type::Action:
            return handle_key(e);
    }
    return false;
}

// Gives the focus to the nearest control, from target upwards, whose focus mode is not None. A
// Stop control without a focus mode ends the search, so a click on it leaves the focus alone.
void GuiSystem::focus_by_click(Control* target) {
    for (Control* c = target; c; c = c->parent_control()) {
        if (c->mouse_filter() == MouseFilter::Ignore)
            continue;
        if (c->focus_mode() != FocusMode::None) {
            c->grab_focus();
            return;
        }
        if (c->mouse_filter() == MouseFilter::Stop)
            return;
    }
}

bool GuiSystem::handle_mouse_button(const InputEvent& e) {
    pointer_ = e.global_position;
    const bool wheel = is_wheel(e.button);
    if (dragging_) {
        if (e.button == MouseButton::Left && !e.pressed) {
            // Asked afresh at the release instead of relying on hover_accepts_, which dates from
            // the last motion.
            const auto target = drop_target(e.global_position);
            bool success = false;
            if (target && target->first) {
                target->first->_drop_data(target->second, drag_data_);
                success = true;
            }
            captured_.reset();
            finish_drag(success);
            update_hover(pick(pointer_, true));
            return true;
        }
        return true;  // other buttons wait for the drop
    }
    Control* target = nullptr;
    // A captured control keeps getting button events wherever the pointer is. Wheel steps go to
    // whatever lies under the pointer, even during a press.
    if (!wheel && captured_) {
        target = captured_.get();
    } else {
        target = pick(e.global_position, true);
    }
    if (e.pressed && !wheel) {
        // A second button pressed while the first is held does not take the capture to another
        // control.
        if (!captured_)
            captured_ = WeakRef<Control>(target);
        if (e.button == MouseButton::Left) {
            drag_candidate_ = WeakRef<Control>(target);
            press_position_ = e.global_position;
        }
        if (target)
            focus_by_click(target);
    }
    const bool handled = target ? bubble_pointer(target, e) : false;
    // Capture lasts until the last button is up: with left and right both held, releasing left
    // leaves right in the mask and the target stays captured.
    if (!e.pressed && !wheel && e.button_mask == 0) {
        captured_.reset();
        drag_candidate_.reset();
    }
    // Picked again because the handlers may have moved, hidden or removed controls.
    update_hover(pointer_inside_ ? pick(e.global_position, true) : nullptr);
    return handled;
}

bool GuiSystem::handle_mouse_motion(const InputEvent& e) {
    pointer_ = e.global_position;
    pointer_inside_ = true;
    // The drag starts from the point of the press, not from where the threshold was crossed, so
    // the source is asked about the spot that was grabbed.
    if (!dragging_ && drag_candidate_ && (e.button_mask & mouse_button_bit(MouseButton::Left)) &&
        e.global_position.distance_to(press_position_) >= drag_threshold)
        try_start_drag(press_position_);
    // Not an else branch: try_start_drag() may just have set dragging_, and this motion then
    // already belongs to the drag.
    if (dragging_) {
        place_preview();
        hover_accepts_ = drop_target(e.global_position).has_value();
        update_hover(pick(e.global_position, true));
        return true;
    }
    // Hover follows the control under the pointer even while the event itself goes to the captured
    // one.
    Control* under = pick(e.global_position, true);
    update_hover(under);
    Control* target = captured_ ? captured_.get() : under;
    return target ? bubble_pointer(target, e) : false;
}

// Binds each finger to the control picked at its press, so its drags and release go there wherever
// it moves, and several fingers can work different controls. A finger without a slot, or whose
// control is gone, has no target and the event stays unhandled.
bool GuiSystem::handle_touch(const InputEvent& e) {
    auto slot = std::find_if(touch_targets_.begin(), touch_targets_.end(),
                             [&](const auto& t) { return t.first == e.finger; });
    Control* target = nullptr;
    if (e.type == InputEvent::Type::Touch && e.pressed) {
        target = pick(e.global_position, true);
        // A finger that is pressed again without a release reuses its slot, which keeps one entry
        // per finger.
        if (slot != touch_targets_.end())
            slot->second = WeakRef<Control>(target);
        else
            touch_targets_.emplace_back(e.finger, WeakRef<Control>(target));
    } else if (slot != touch_targets_.end()) {
        target = slot->second.get();
    }
    // The target has been read by now, so the slot can go before delivery; a handler then finds
    // the finger already released.
    if (e.type == InputEvent::Type::Touch && !e.pressed)
        std::erase_if(touch_targets_, [&](const auto& t) { return t.first == e.finger; });
    return target ? bubble_pointer(target, e) : false;
}

bool GuiSystem::handle_key(const InputEvent& e) {
    if (dragging_ && e.is_action_pressed("ui_cancel")) {
        cancel_drag();
        return true;
    }
    // A focused control that is hidden or can't process keeps the focus but gets no keys.
    Control* f = focus_.get();
    if (f && !(f->is_visible_in_tree() && f->can_process()))
        f = nullptr;
    if (f && bubble_keys(f, e))
        return true;
    if (!e.pressed)
        return false;
    // Read again, since the handlers that just ran may have moved or cleared the focus.
    f = focus_.get();
    if (f && !(f->is_visible_in_tree() && f->can_process()))
        f = nullptr;

    if (e.is_action("ui_focus_next") || e.is_action("ui_focus_prev")) {
        const bool next = e.is_action("ui_focus_next");
        // Without a usable focus, "next" enters at the first focusable control and "previous" at
        // the last.
        Control* to = f ? (next ? f->find_next_valid_focus() : f->find_prev_valid_focus())
                        : first_focusable(!next);
        if (to)
            to->grab_focus();
        // With a focused control the key counts as handled even where its chain ends.
        return to != nullptr || f != nullptr;
    }
    static constexpr std::pair<const char*, Side> dirs[] = {{"ui_left", Side::Left},
                                                            {"ui_right", Side::Right},
                                                            {"ui_up", Side::Top},
                                                            {"ui_down", Side::Bottom}};
    for (const auto& [action, side] : dirs) {
        if (!e.is_action(action))
            continue;
        if (!f)
            return false;
        if (Control* to = f->find_focus_in_direction(side)) {
            to->grab_focus();
            return true;
        }
        return false;
    }
    return false;
}

// Tells the old control that the pointer left before the new one hears that it came. hovered_ is
// switched first, so an exit handler that causes another hover change completes it inside this
// call, and the check further down then drops the outdated enter.
void GuiSystem::update_hover(Control* now) {
    if (now == hovered_.get())
        return;
    WeakRef<Control> old = hovered_;
    hovered_ = WeakRef<Control>(now);
    // Restarts the wait for the tooltip.
    hover_time_ = 0;
    if (Control* o = old.get()) {
        o->_mouse_exit();
        if (old)
            old->mouse_exited.emit();
    }
    WeakRef<Control> fresh(now);
    if (Control* n = fresh.get(); n && hovered_.get() == n) {
        n->_mouse_enter();
        if (fresh)
            fresh->mouse_entered.emit();
    }
}

// --- focus --------------------------------------------------------------------------------------

void GuiSystem::set_focus(Control* c) {
    if (c == focus_.get())
        return;
    // focus_ is switched before the callbacks run, so a handler that calls set_focus() makes a
    // complete change of its own.
    WeakRef<Control> old = focus_;
    focus_ = WeakRef<Control>(c);
    if (Control* o = old.get()) {
        o->queue_redraw();
        o->_focus_exit();
        if (old)
            old->focus_exited.emit();
    }
    // A focus_exited handler may have moved the focus on already.
    if (Control* n = focus_.get(); n && n == c) {
        n->queue_redraw();
        n->_focus_enter();
        WeakRef<Control> alive(n);
        if (alive && focus_.get() == n)
            n->focus_entered.emit();
    }
    // After such a nested change c is no longer the focus, and the inner call has already reported
    // the newer one.
    if (focus_.get() == c)
        focus_changed.emit(c);
}

// Goes through the layers from the top down and answers from the first one that has a focusable
// control, so a higher layer takes the focus before the canvas below it.
Control* GuiSystem::first_focusable(bool last) const {
    Node* root = tree_.root();
    if (!root)
        return nullptr;
    const std::vector<PickLayer> layers = layers_top_down(*root, preview_layer_.get());
    for (const PickLayer& layer : layers) {
        std::vector<Control*> all;
        Control::collect_keyboard_focusables(*layer.root, all);
        if (!all.empty())
            return last ? all.back() : all.front();
    }
    return nullptr;
}

// Forgets the press without sending a release to the control. The signal comes after the state is
// cleared, and only if something was held.
void GuiSystem::cancel_pointer_press() {
    const bool held = captured_ || drag_candidate_;
    captured_.reset();
    drag_candidate_.reset();
    if (held)
        press_cancelled.emit();
}

void GuiSystem::on_pointer_left_window() {
    // A captured control can still get its release from outside the window; this flag keeps
    // handle_mouse_button() from setting a hover then. The next motion turns it on again.
    pointer_inside_ = false;
    if (!dragging_)
        update_hover(nullptr);
}

// Drops the references to a control that is leaving. Focus and hover go through their setters so
// that the exit callbacks run and listeners hear of it; the capture and the drag candidate just
// end.
void GuiSystem::control_exiting(Control* c) {
    if (focus_.get() == c)
        set_focus(nullptr);
    if (hovered_.get() == c)
        update_hover(nullptr);
    if (captured_.get() == c)
        captured_.reset();
    if (drag_candidate_.get() == c)
        drag_candidate_.reset();
}

// --- drag and drop ------------------------------------------------------------------------------

void GuiSystem::offer_preview(Control* source, std::unique_ptr<Control> preview) {
    // Takes a preview only from the control that try_start_drag() is asking at this moment; one
    // from elsewhere is destroyed on return.
    if (source == asking_source_.get())
        offered_preview_ = std::move(preview);
}

void GuiSystem::try_start_drag(Vec2 at) {
    WeakRef<Control> cur = drag_candidate_;
    // Cleared first, so each press asks only once: after a refusal, later motions do not ask
    // again.
    drag_candidate_.reset();
    while (Control* c = cur.get()) {
        asking_source_ = WeakRef<Control>(c);
        // Keeps a preview offered by a control that then gave no data from being used for its
        // parent.
        offered_preview_.reset();
        std::optional<Value> data = c->_get_drag_data(c->to_local(at));
        asking_source_.reset();
        if (!cur)
            return;
        if (data) {
            force_drag(c, std::move(*data), std::move(offered_preview_));
            return;
        }
        // Only a Pass control hands the question on to its parent.
        if (c->mouse_filter() != MouseFilter::Pass)
            return;
        cur = WeakRef<Control>(c->parent_control());
    }
}

// Starts a drag at once, without a press or threshold; a drag already running is ended as
// unsuccessful first.
void GuiSystem::force_drag(Control* source, Value data, std::unique_ptr<Control> preview) {
    if (dragging_)
        cancel_drag();
    dragging_ = true;
    drag_data_ = std::move(data);
    drag_source_ = WeakRef<Control>(source);
    captured_.reset();
    drag_candidate_.reset();
    if (preview) {
        CanvasLayer* layer = preview_layer_.get();
        if (!layer && tree_.root()) {
            auto made = std::make_unique<CanvasLayer>(PREVIEW_LAYER_LEVEL, "DragPreviewLayer");
            // Lets the preview go on processing while the tree is paused. The layer is made on
            // first use and kept for later drags.
            made->set_process_mode(ProcessMode::Always);
            layer = tree_.root()->add_child(std::move(made));
            preview_layer_ = WeakRef<CanvasLayer>(layer);
        }
        // Read before place_preview() overwrites the position. A preview at (10, 5) with the
        // pointer at (100, 50) is placed at (110, 55).
        preview_offset_ = preview->position();
        preview->set_mouse_filter(MouseFilter::Ignore);
        if (layer)
            preview_ = WeakRef<Control>(layer->add_child(std::move(preview)));
        place_preview();
    }
    drag_started.emit();
}

void GuiSystem::place_preview() {
    if (Control* p = preview_.get())
        p->set_position(pointer_ + preview_offset_);
}

// Finds who would take the payload at this point: the picked control, then its parents for as long
// as the refusing control has the Pass filter. This runs on every motion of a drag and again at
// the drop, so _can_drop_data() must only answer and change nothing.
std::optional<std::pair<Control*, Vec2>> GuiSystem::drop_target(Vec2 at) {
    WeakRef<Control> cur(pick(at, true));
    while (Control* c = cur.get()) {
        const Vec2 local = c->to_local(at);
        const bool ok = c->_can_drop_data(local, drag_data_);
        if (!cur)
            return std::nullopt;
        if (ok)
            return std::make_pair(c, local);
        if (c->mouse_filter() != MouseFilter::Pass)
            return std::nullopt;
        cur = WeakRef<Control>(c->parent_control());
    }
    return std::nullopt;
}

void GuiSystem::cancel_drag() {
    if (dragging_)
        finish_drag(false);
}

void GuiSystem::finish_drag(bool success) {
    // The drag is over before any callback runs, so a handler may start a new one.
    dragging_ = false;
    hover_accepts_ = false;
    if (Control* p = preview_.get())
        p->queue_free();
    preview_.reset();
    WeakRef<Control> source = drag_source_;
    drag_source_.reset();
    if (Control* s = source.get()) {
        s->_drag_end(success);
        if (source)
            source->drag_ended.emit(success);
    }
    drag_finished.emit(success);
    // If a handler started a new drag, drag_data_ already holds its payload and must stay.
    if (!dragging_)
        drag_data_ = Value();
}

// --- tooltip and cursor -------------------------------------------------------------------------

std::string GuiSystem::tooltip_text() const {
    const Control* h = hovered_.get();
    // The time restarts only when the hovered control changes, so moving about within one control
    // does not delay its tooltip.
    if (!h || dragging_ || captured_ || hover_time_ < tooltip_delay)
        return {};
    return h->get_tooltip(h->to_local(pointer_));
}

CursorShape GuiSystem::cursor_shape() const {
    if (dragging_)
        return hover_accepts_ ? CursorShape::Move : CursorShape::Forbidden;
    if (const Control* h = hovered_.get())
        return h->cursor_shape();
    return CursorShape::Arrow;
}

// --- layout -------------------------------------------------------------------------------------

void GuiSystem::queue_sort(Container* c) {
    pending_sorts_.emplace_back(c);
}

void GuiSystem::settle_layout() {
    // Sorting a container resizes its children, which may queue theirs: repeat until settled,
    // with a bound so that two containers that keep resizing each other can't hang the frame.
    for (int pass = 0; pass < 32 && !pending_sorts_.empty(); ++pass) {
        std::vector<WeakRef<Container>> now;
        // Sorts queued during this pass collect in the emptied list for the next one, so the list
        // being walked never changes. Whatever is left after 32 passes waits for the next Layout
        // phase.
        now.swap(pending_sorts_);
        for (auto& ref : now) {
            Container* c = ref.get();
            // A container may be queued twice, or have left the tree since it was queued.
            if (c && c->is_sort_pending() && c->is_inside_tree())
                c->run_sort();
        }
    }
}

void GuiSystem::on_phase(FramePhase phase, double delta) {
    if (phase == FramePhase::Advance)
        hover_time_ += delta;
    if (phase == FramePhase::Layout) {
        // Layout comes first so that the tooltip is worked out from settled positions.
        settle_layout();
        if (tooltip_presenter)
            tooltip_presenter(*this);
    }
}

namespace {
// Controls without a parent control anchor to the canvas, so a new canvas size affects them
// directly. The walk continues below them, since a top-level control or one under a plain node can
// sit at any depth.
void relayout_roots(Node& n) {
    for (const auto& c : n.children()) {
        if (auto* control = dynamic_cast<Control*>(c.get()); control && !control->parent_control())
            control->update_rect();
        relayout_roots(*c);
    }
}
}  // namespace

void GuiSystem::on_canvas_resized() {
    if (Node* root = tree_.root())
        relayout_roots(*root);
}

}  // namespace mv
