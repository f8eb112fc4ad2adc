/*
 * Computes a control's rect from anchors and offsets and keeps it current. The geometry setters
 * change those values and end in update_rect, which enforces the minimum size; apply_rect then
 * stores the result and updates the children when the size changed. Minimum size changes travel
 * the other way, as a sort queued on a parent Container. Focus, hover and drag previews go through
 * the tree's GuiSystem, so outside a tree they do nothing or report false.
 */
#include "engine/gui/control.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/gui/container.h"
#include "engine/gui/gui_system.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"

namespace mv {

Control::Control(std::string name) : CanvasItem(std::move(name)) {}

Control::~Control() = default;

// Null outside a tree, so callers test the result or first make sure that there is a tree.
GuiSystem* Control::gui() const {
    SceneTree* t = tree();
    return t ? &GuiSystem::of(*t) : nullptr;
}

// --- geometry -------------------------------------------------------------------------------

Control* Control::parent_control() const {
    // A top-level control has no parent control even when nested in one, so it anchors to the
    // canvas and never queues a sort on the node above.
    if (is_top_level()) return nullptr;
    return dynamic_cast<Control*>(parent_item());
}

Rect2 Control::parent_anchor_rect() const {
    if (const Control* p = parent_control()) return {{}, p->size()};
    // Outside a tree the current tree's canvas stands in; with no tree at all the rect is empty
    // and only offsets count.
    const SceneTree* t = tree() ? tree() : SceneTree::current();
    return {{}, t ? t->canvas_size() : Vec2{}};
}

// An edge lies at anchor * extent + offset. In a parent 200 wide, moving an anchor from 0 to 1
// with offset 30 changes the offset to -170, so the edge remains at 30; with keep_offset it would
// jump to 230.
void Control::set_anchor(Side s, float value, bool keep_offset) {
    const Rect2 pr = parent_anchor_rect();
    const float extent = (s == Side::Left || s == Side::Right) ? pr.size.x : pr.size.y;
    const std::size_t i = idx(s);
    if (!keep_offset) offsets_[i] -= (value - anchors_[i]) * extent;  // the edge stays put
    anchors_[i] = value;
    update_rect();
}

void Control::set_offset(Side s, float value) {
    offsets_[idx(s)] = value;
    update_rect();
}

namespace {
struct PresetAnchors {
    float l, t, r, b;
};
PresetAnchors preset_anchors(LayoutPreset p) {
    switch (p) {
        case LayoutPreset::TopLeft: return {0, 0, 0, 0};
        case LayoutPreset::TopRight: return {1, 0, 1, 0};
        case LayoutPreset::BottomLeft: return {0, 1, 0, 1};
        case LayoutPreset::BottomRight: return {1, 1, 1, 1};
        case LayoutPreset::CenterLeft: return {0, 0.5f, 0, 0.5f};
        case LayoutPreset::CenterTop: return {0.5f, 0, 0.5f, 0};
        case LayoutPreset::CenterRight: return {1, 0.5f, 1, 0.5f};
        case LayoutPreset::CenterBottom: return {0.5f, 1, 0.5f, 1};
        case LayoutPreset::Center: return {0.5f, 0.5f, 0.5f, 0.5f};
        case LayoutPreset::LeftWide: return {0, 0, 0, 1};
        case LayoutPreset::TopWide: return {0, 0, 1, 0};
        case LayoutPreset::RightWide: return {1, 0, 1, 1};
        case LayoutPreset::BottomWide: return {0, 1, 1, 1};
        case LayoutPreset::VCenterWide: return {0.5f, 0, 0.5f, 1};
        case LayoutPreset::HCenterWide: return {0, 0.5f, 1, 0.5f};
        case LayoutPreset::FullRect: return {0, 0, 1, 1};
    }
    return {0, 0, 0, 0};
}
}  // namespace

void Control::set_anchors_preset(LayoutPreset preset, bool keep_offsets) {
    const PresetAnchors a = preset_anchors(preset);
    const Rect2 pr = parent_anchor_rect();
    // Same order as anchors_ and offsets_: left, top, right, bottom. Even indexes are therefore
    // horizontal and use the parent's width.
    const float values[4] = {a.l, a.t, a.r, a.b};
    for (std::size_t i = 0; i < 4; ++i) {
        const float extent = (i % 2 == 0) ? pr.size.x : pr.size.y;
        if (!keep_offsets) offsets_[i] -= (values[i] - anchors_[i]) * extent;
        anchors_[i] = values[i];
    }
    update_rect();
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, float margin) {
    const PresetAnchors a = preset_anchors(preset);
    // Point anchors need this size to set both offsets: at anchor 1 with margin 10 and minimum 80
    // they become -90 and -10.
    const Vec2 min = combined_minimum_size();
    anchors_ = {a.l, a.t, a.r, a.b};
    // Per axis: a stretched axis spans between its anchors minus the margin; a point axis holds
    // the minimum size placed at the begin, centre or end of the anchor.
    auto axis = [&](float lo, float hi, float minimum, float& off_lo, float& off_hi) {
        if (lo != hi) {
            off_lo = margin;
            off_hi = -margin;
        } else if (lo == 0) {
            off_lo = margin;
            off_hi = margin + minimum;
        } else if (lo == 1) {
            off_lo = -margin - minimum;
            off_hi = -margin;
        } else {
            // The margin has no effect at a middle anchor. A minimum of 101 gives offsets -50 and
            // 51, which keeps the full size and whole offsets.
            off_lo = -std::floor(minimum / 2);
            off_hi = off_lo + minimum;
        }
    };
    axis(a.l, a.r, min.x, offsets_[0], offsets_[2]);
    axis(a.t, a.b, min.y, offsets_[1], offsets_[3]);
    update_rect();
}

void Control::set_position(Vec2 p) {
    // Both offsets of an axis move by the same amount, so the size and the anchors are kept.
    const Vec2 d = p - position_;
    offsets_[0] += d.x;
    offsets_[2] += d.x;
    offsets_[1] += d.y;
    offsets_[3] += d.y;
    update_rect();
}

void Control::set_size(Vec2 s) {
    // Measured against the size that anchors and offsets ask for, not size_, which the minimum may
    // have raised. If they ask for 50 and the minimum makes it 80, a request for 100 must add 50;
    // adding 20 would leave the offsets asking for only 70.
    const Vec2 d = s - Vec2(offsets_[2] - offsets_[0] + (anchors_[2] - anchors_[0]) * parent_anchor_rect().size.x,
                            offsets_[3] - offsets_[1] + (anchors_[3] - anchors_[1]) * parent_anchor_rect().size.y);
    offsets_[2] += d.x;
    offsets_[3] += d.y;
    update_rect();
}

void Control::set_rect(Rect2 r) {
    // Keeps the anchors and solves for the offsets, so the control still follows its parent when
    // that is resized later.
    const Rect2 pr = parent_anchor_rect();
    offsets_[0] = r.position.x - anchors_[0] * pr.size.x;
    offsets_[1] = r.position.y - anchors_[1] * pr.size.y;
    offsets_[2] = r.end().x - anchors_[2] * pr.size.x;
    offsets_[3] = r.end().y - anchors_[3] * pr.size.y;
    update_rect();
}

// Containers place children through this. Anchors are reset to the top left, so r is taken as it
// stands in the parent's space and anchors set earlier on the child are lost.
void Control::place_at(Rect2 r) {
    anchors_ = {0, 0, 0, 0};
    offsets_ = {r.position.x, r.position.y, r.end().x, r.end().y};
    update_rect();
}

// position_ is relative to the parent item, or to the canvas layer when there is none, so the
// global point goes through the inverse of that transform first.
void Control::set_global_position(Vec2 p) {
    const CanvasItem* up = parent_item();
    Transform2D parent_xf;
    if (up) {
        parent_xf = up->get_global_transform();
    } else if (const CanvasLayer* layer = canvas_layer()) {
        parent_xf = layer->get_transform();
    }
    set_position(parent_xf.affine_inverse().xform(p));
}

Rect2 Control::global_rect() const { return get_global_transform().xform(Rect2({}, size_)); }

void Control::update_rect() {
    const Rect2 pr = parent_anchor_rect();
    Vec2 lo{anchors_[0] * pr.size.x + offsets_[0], anchors_[1] * pr.size.y + offsets_[1]};
    Vec2 hi{anchors_[2] * pr.size.x + offsets_[2], anchors_[3] * pr.size.y + offsets_[3]};
    // The minimum grows the rect to the right and down: edges at 10 and 40 with a minimum of 50
    // give a control from 10 to 60.
    apply_rect(lo, (hi - lo).max(combined_minimum_size()));
}

void Control::apply_rect(Vec2 pos, Vec2 size) {
    const bool size_changed = !(size == size_);
    const bool moved = !(pos == position_);
    // Stored before the children are visited, because their update_rect reads this size through
    // parent_anchor_rect.
    position_ = pos;
    size_ = size;
    // Children are positioned relative to this control, so a pure move needs only a redraw. This
    // also ends the recursion at any child whose size stays the same.
    if (!size_changed) {
        if (moved) queue_redraw();
        return;
    }
    queue_redraw();
    for (const auto& c : children()) {
        // Children anchor to this size; top-level ones and those under other items don't.
        if (auto* child = dynamic_cast<Control*>(c.get()); child && !child->is_top_level()) child->update_rect();
    }
    // Called after the children have followed, so the hook and the listeners of resized see their
    // updated rects.
    _size_changed();
    resized.emit();
}

void Control::set_custom_minimum_size(Vec2 s) {
    if (s == custom_minimum_size_) return;
    custom_minimum_size_ = s.max({0, 0});
    update_minimum_size();
}

Vec2 Control::combined_minimum_size() const { return custom_minimum_size_.max(_get_minimum_size()); }

// To be called whenever the result of _get_minimum_size may have changed. The control first grows
// or shrinks itself, then a parent container is asked to sort, and listeners hear of it last.
void Control::update_minimum_size() {
    update_rect();
    notify_parent_min_size();
    minimum_size_changed.emit();
}

void Control::notify_parent_min_size() {
    // Only a Container arranges its children by their minimums, so under any other parent this
    // does nothing.
    if (auto* c = dynamic_cast<Container*>(parent_control())) c->queue_sort();
}

void Control::set_h_size_flags(int f) {
    h_flags_ = f;
    notify_parent_min_size();
    size_flags_changed.emit();
}

void Control::set_v_size_flags(int f) {
    v_flags_ = f;
    notify_parent_min_size();
    size_flags_changed.emit();
}

void Control::set_stretch_ratio(float r) {
    // Negative ratios become 0, which BoxContainer treats as not expanding.
    stretch_ratio_ = std::max(0.0f, r);
    notify_parent_min_size();
    size_flags_changed.emit();
}

// Scale, rotation and pivot take part only in get_transform; size and layout ignore them, so a
// redraw is enough.
void Control::set_scale(Vec2 s) {
    scale_ = s;
    queue_redraw();
}

void Control::set_rotation(float radians) {
    rotation_ = radians;
    queue_redraw();
}

void Control::set_pivot_offset(Vec2 p) {
    pivot_ = p;
    queue_redraw();
}

// A point is shifted by -pivot, scaled, rotated, then moved to position plus pivot, so the pivot
// stays put. With position (100, 100), pivot (50, 20) and scale 2, the corner (0, 0) lands at (50,
// 110) and the pivot at (150, 120).
Transform2D Control::get_transform() const {
    Transform2D t = Transform2D::translation(position_ + pivot_);
    if (rotation_ != 0) t = t * Transform2D::rotation(rotation_);
    if (!(scale_ == Vec2(1, 1))) t = t * Transform2D::scaling(scale_);
    return t * Transform2D::translation(-pivot_);
}

void Control::_parent_changed() {
    CanvasItem::_parent_changed();
    // A new parent brings another anchor rect and perhaps another inherited theme, so both are
    // refreshed.
    update_rect();
    _theme_changed();
}

namespace {
// Goes on through nodes that are not controls, as find_theme does on its way up. Controls with a
// theme of their own are notified too.
void propagate_theme_changed(Node& n) {
    if (auto* c = dynamic_cast<Control*>(&n)) c->_theme_changed();
    for (const auto& child : n.children()) propagate_theme_changed(*child);
}
}  // namespace

void Control::set_theme(std::shared_ptr<Theme> theme) {
    theme_ = std::move(theme);
    propagate_theme_changed(*this);
}

// The nearest theme wins, starting with this control's own. The pointer is borrowed from the
// control that holds the theme; null means that no control up to the root has one.
const Theme* Control::find_theme() const {
    for (const Node* n = this; n; n = n->parent())
        if (const auto* c = dynamic_cast<const Control*>(n); c && c->theme_) return c->theme_.get();
    return nullptr;
}

void Control::_enter_tree() {
    gui();  // input reaches controls through the tree's GUI system
    update_rect();
}

void Control::_exit_tree() {
    if (SceneTree* t = tree())
        if (GuiSystem* g = t->find_system<GuiSystem>()) g->control_exiting(this);
}

void Control::_visibility_changed() {
    // A hidden child gives up its slot in a container and a shown one needs a slot, so the parent
    // sorts again in both cases.
    notify_parent_min_size();
    // A control that can no longer be seen is reported to the GUI system in the same way as one
    // leaving the tree.
    if (!is_visible_in_tree())
        if (SceneTree* t = tree())
            if (GuiSystem* g = t->find_system<GuiSystem>()) g->control_exiting(this);
}

// --- input --------------------------------------------------------------------------------------

void Control::accept_event() {
    if (GuiSystem* g = gui()) g->accept_current_event();
    if (SceneTree* t = tree()) t->set_input_as_handled();
}

bool Control::is_hovered() const {
    const SceneTree* t = tree();
    const GuiSystem* g = t ? t->find_system<GuiSystem>() : nullptr;
    return g && g->hovered() == this;
}

// --- focus --------------------------------------------------------------------------------------

void Control::set_focus_mode(FocusMode m) {
    focus_mode_ = m;
    // grab_focus refuses controls in this mode, so one that already holds the focus gives it up.
    if (m == FocusMode::None && has_focus()) release_focus();
}

bool Control::has_focus() const {
    const SceneTree* t = tree();
    const GuiSystem* g = t ? t->find_system<GuiSystem>() : nullptr;
    return g && g->focus_owner() == this;
}

void Control::grab_focus() {
    // The request is dropped, not remembered: a hidden control does not get the focus when it is
    // shown later.
    if (focus_mode_ == FocusMode::None || !is_visible_in_tree()) return;
    if (GuiSystem* g = gui()) g->set_focus(this);
}

void Control::grab_focus_deferred() {
    // Mode and visibility are checked when the deferred call runs, so a control shown in the
    // meantime can still get the focus.
    call_deferred([this] { grab_focus(); });
}

void Control::release_focus() {
    // Releases only its own focus, never another control's. has_focus is true only inside a tree,
    // so gui() is not null here.
    if (has_focus()) gui()->set_focus(nullptr);
}

// Stricter than grab_focus: a control in a mode other than All or None can take the focus by a
// call but is left out of keyboard navigation.
bool Control::is_keyboard_focusable() const {
    return focus_mode_ == FocusMode::All && is_visible_in_tree() && can_process();
}

namespace {

// The root of the focus search: the layer (or the tree's root) holding the control.
Node* focus_scope(const Control& c) {
    Node* n = c.canvas_layer();
    if (n) return n;
    n = const_cast<Control*>(&c);
    while (n->parent()) n = n->parent();
    return n;
}

}  // namespace

// Collects depth first, a parent before its children, which gives the order for next and previous
// focus. A hidden item cuts off its whole branch, while a visible control that takes no focus is
// still searched. The scope node itself is not added.
void Control::collect_keyboard_focusables(Node& scope, std::vector<Control*>& out) {
    for (const auto& child : scope.children()) {
        if (dynamic_cast<CanvasLayer*>(child.get())) continue;  // other layers are other scopes
        if (auto* c = dynamic_cast<Control*>(child.get())) {
            if (!c->is_visible()) continue;
            if (c->is_keyboard_focusable()) out.push_back(c);
        } else if (auto* item = dynamic_cast<CanvasItem*>(child.get()); item && !item->is_visible()) {
            continue;
        }
        collect_keyboard_focusables(*child, out);
    }
}

namespace {

Control* step_in_order(const Control& from, int dir) {
    std::vector<Control*> all;
    Control::collect_keyboard_focusables(*focus_scope(from), all);
    if (all.empty()) return nullptr;
    auto it = std::find(all.begin(), all.end(), &from);
    if (it == all.end()) {
        // Not focusable itself: continue from where it stands in tree order.
        return dir > 0 ? all.front() : all.back();
    }
    const auto n = static_cast<std::ptrdiff_t>(all.size());
    // Adding n keeps the remainder from going negative: from index 0 of 4, a step of -1 gives 3.
    // The search wraps at both ends, and a lone control finds itself.
    std::ptrdiff_t i = (it - all.begin() + dir + n) % n;
    return all[static_cast<std::size_t>(i)];
}

}  // namespace

Control* Control::find_next_valid_focus() const {
    // An explicit link wins over tree order if its target can take the focus. A link to the
    // control itself is accepted without that check, which pins the focus here.
    if (Control* next = focus_next_.get(); next && (next == this || next->is_keyboard_focusable())) return next;
    return step_in_order(*this, +1);
}

Control* Control::find_prev_valid_focus() const {
    if (Control* prev = focus_prev_.get(); prev && (prev == this || prev->is_keyboard_focusable())) return prev;
    return step_in_order(*this, -1);
}

// An explicit neighbour wins; otherwise each focusable control in the scope is scored by distance
// and the lowest score is returned, or null if nothing lies that way.
Control* Control::find_focus_in_direction(Side s) const {
    if (Control* n = neighbors_[idx(s)].get(); n && (n == this || n->is_keyboard_focusable())) return n;
    std::vector<Control*> all;
    Control::collect_keyboard_focusables(*focus_scope(*this), all);
    const Rect2 me = global_rect();
    const Vec2 dir = s == Side::Left ? Vec2(-1, 0) : s == Side::Right ? Vec2(1, 0) : s == Side::Top ? Vec2(0, -1) : Vec2(0, 1);
    Control* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    // Extent of a rect along the direction: where it begins and ends, seen from this control.
    auto span = [&](const Rect2& r) {
        // Projecting on the direction lets one comparison serve all four sides. Toward the left, a
        // rect from x 10 to 30 projects to -10 and -30, so sorting the pair is needed to get near
        // -30 and far -10.
        const float a = r.position.dot(dir), b = r.end().dot(dir);
        return std::make_pair(std::min(a, b), std::max(a, b));
    };
    const auto [my_near, my_far] = span(me);
    const Vec2 across(-dir.y, dir.x);
    for (Control* c : all) {
        if (c == this) continue;
        const Rect2 r = c->global_rect();
        // If this control spans 0 to 100 along the direction, a candidate beginning at 75 still
        // qualifies and one at 74 does not.
        const float near = span(r).first;
        // The candidate must begin beyond our far edge; a little overlap is allowed for fanned
        // hands and tight grids.
        if (near < my_far - (my_far - my_near) * 0.25f) continue;
        // An accepted overlap counts as no gap, so it earns no bonus over a control that just
        // touches.
        const float gap = std::max(0.0f, near - my_far);
        const float sideways = std::abs((r.center() - me.center()).dot(across));
        // Rows and columns first: sideways distance counts double.
        const float score = gap + 2.0f * sideways;
        // Strictly less, so on a tie the control earlier in tree order stays chosen.
        if (score < best_score) {
            best_score = score;
            best = c;
        }
    }
    return best;
}

// --- drag and drop ------------------------------------------------------------------------------

std::optional<Value> Control::_get_drag_data(Vec2 local) {
    // Without a provider there is no value, so there is nothing to drag from this control.
    if (drag_data_provider) return drag_data_provider(*this, local);
    return std::nullopt;
}

bool Control::_can_drop_data(Vec2 local, const Value& data) {
    // Drops are refused unless a provider accepts them, so setting drop_receiver alone does not
    // make this return true.
    return can_drop_provider ? can_drop_provider(*this, local, data) : false;
}

void Control::_drop_data(Vec2 local, const Value& data) {
    if (drop_receiver) drop_receiver(*this, local, data);
}

void Control::set_drag_preview(std::unique_ptr<Control> preview) {
    // Ownership passes to the GUI system along with the control offering the preview. Outside a
    // tree the preview is destroyed when this returns.
    if (GuiSystem* g = gui()) g->offer_preview(this, std::move(preview));
}

}  // namespace mv
