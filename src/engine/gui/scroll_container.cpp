/*
 * Shows one content child through a clipped view and moves it by the negated scroll offset. A sort
 * decides which bars show, sizes the content, clamps the offset and places the content. Between
 * sorts the wheel, the bars, focus following and touch drags all end in set_scroll(), which
 * clamps, moves the content and emits scrolled if the offset changed. The bars are one more child
 * laid over the whole container; they read its state through a reference, and track and thumb are
 * worked out afresh on each use, so layout and drawing cannot drift apart.
 */
#include "engine/gui/scroll_container.h"

#include <cmath>

#include "engine/gui/base_button.h"
#include "engine/gui/container_minimum.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/h_slider.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"

namespace mv {

// The bars and edge hints, drawn over the content; takes the pointer only on the bars.
class ScrollBars final : public Control {
public:
    explicit ScrollBars(ScrollContainer& owner) : Control("ScrollBars"), owner_(owner) {}

    bool _has_point(Vec2 p) const override {
        for (int a = 0; a < 2; ++a)
            if (owner_.bar_shown_[a] &&
                owner_.track_rect(static_cast<ScrollContainer::Axis>(a)).has_point(p))
                return true;
        return false;
    }

    // Entering and leaving can change the look of a thumb, which depends on is_hovered().
    void _mouse_exit() override { queue_redraw(); }
    void _mouse_enter() override { queue_redraw(); }

    void _gui_input(const InputEvent& e) override {
        using Axis = ScrollContainer::Axis;
        if (e.type == InputEvent::Type::MouseButton && e.button == MouseButton::Left) {
            if (e.pressed) {
                for (int i = 0; i < 2; ++i) {
                    const Axis a = static_cast<Axis>(i);
                    if (!owner_.bar_shown_[i] || !owner_.track_rect(a).has_point(e.position))
                        continue;
                    const Rect2 thumb = owner_.thumb_rect(a);
                    const float p = i == 0 ? e.position.x : e.position.y;
                    const float lo = i == 0 ? thumb.position.x : thumb.position.y;
                    const float hi = i == 0 ? thumb.end().x : thumb.end().y;
                    if (p >= lo && p < hi) {
                        axis_ = i;
                        // The press keeps its distance from the thumb's start: a thumb at 40
                        // pressed at 46 gives 6. The motion code subtracts it, so the thumb does
                        // not jump to the pointer.
                        grab_ = p - lo;
                        owner_.begin_drag_scroll(true);
                    } else {
                        // A page towards the press.
                        const Vec2 view = owner_.viewport_size();
                        Vec2 s = owner_.scroll_;
                        const float page = i == 0 ? view.x : view.y;
                        (i == 0 ? s.x : s.y) += p < lo ? -page : page;
                        // The page may overshoot, as set_scroll() clamps: from 350 with a page of
                        // 100 and a maximum of 400 the view stops at 400.
                        owner_.set_scroll(s);
                    }
                    break;
                }
            } else if (axis_ >= 0) {
                axis_ = -1;
                owner_.end_drag_scroll(true);
            }
            queue_redraw();
            accept_event();
            return;
        }
        if (e.type == InputEvent::Type::MouseMotion) {
            if (axis_ >= 0) {
                const Axis a = static_cast<Axis>(axis_);
                const Rect2 track = owner_.track_rect(a);
                const Rect2 thumb = owner_.thumb_rect(a);
                // The room the thumb can move in, which maps to the whole scroll range: a track of
                // 200 with a thumb of 50 leaves 150, so p = 75 with a maximum of 600 scrolls to
                // 300. A thumb that fills its track leaves 0; the division is then skipped and the
                // offset stays.
                const float travel =
                    axis_ == 0 ? track.size.x - thumb.size.x : track.size.y - thumb.size.y;
                const float p = (axis_ == 0 ? e.position.x - track.position.x
                                            : e.position.y - track.position.y) -
                                grab_;
                const Vec2 max = owner_.max_scroll();
                Vec2 s = owner_.scroll_;
                if (travel > 0)
                    (axis_ == 0 ? s.x : s.y) = p / travel * (axis_ == 0 ? max.x : max.y);
                owner_.set_scroll(s);
                accept_event();
            }
            // Motion without a drag may still carry the pointer onto or off a thumb, which changes
            // its look.
            queue_redraw();
        }
    }

    void _draw(Canvas& canvas) override {
        const Vec2 view = owner_.viewport_size();
        if (owner_.hints_) {
            const Vec2 max = owner_.max_scroll();
            const Color solid = owner_.hint_color_, clear = owner_.hint_color_.with_alpha(0);
            const float d = owner_.hint_depth_;
            // Fills a rect that fades from one edge to the opposite one. The corners run from top
            // left through top right and bottom right to bottom left, so a, a, b, b colours the
            // top and bottom edges and a, b, b, a the left and right ones. fade_down puts the
            // solid colour at the top or, for a sideways band, at the left.
            auto band = [&](Rect2 r, bool fade_down, bool vertical) {
                const Vec2 pts[] = {
                    r.position, {r.end().x, r.position.y}, r.end(), {r.position.x, r.end().y}};
                const Color a = fade_down ? solid : clear, b = fade_down ? clear : solid;
                const Color cols_v[] = {a, a, b, b};
                const Color cols_h[] = {a, b, b, a};
                canvas.draw_polygon(pts, vertical ? std::span<const Color>(cols_v)
                                                  : std::span<const Color>(cols_h));
            };
            // A hint shows only where content lies beyond that edge: at offset 0 the top one is
            // missing, at the maximum the bottom one.
            if (owner_.scroll_.y > 0)
                band({0, 0, view.x, d}, true, true);
            if (owner_.scroll_.y < max.y)
                band({0, view.y - d, view.x, d}, false, true);
            if (owner_.scroll_.x > 0)
                band({0, 0, d, view.y}, true, false);
            if (owner_.scroll_.x < max.x)
                band({view.x - d, 0, d, view.y}, false, false);
        }
        for (int i = 0; i < 2; ++i) {
            if (!owner_.bar_shown_[i])
                continue;
            const auto a = static_cast<ScrollContainer::Axis>(i);
            const ScrollContainer::BarLook& look = owner_.looks_[i];
            if (look.track)
                look.track->draw(canvas, owner_.track_rect(a));
            const Rect2 thumb = owner_.thumb_rect(a);
            // Indexes the thumb styles: 0 normal, 1 hovered, 2 dragged. The drag is tested first,
            // so the thumb keeps that look when the pointer slips off it.
            int state = 0;
            if (axis_ == i)
                state = 2;
            else if (is_hovered() &&
                     thumb.has_point(
                         to_local(owner_.tree() ? owner_.tree()->pointer_position() : Vec2{})))
                state = 1;
            // A missing hover or pressed style falls back to the normal one. If that is null too,
            // nothing is drawn, but the thumb keeps its rect and can still be dragged.
            const StyleBoxRef& s = look.thumb[state] ? look.thumb[state] : look.thumb[0];
            if (s)
                s->draw(canvas, thumb);
        }
    }

    int axis_ = -1;  // the bar whose thumb is dragged

private:
    ScrollContainer& owner_;
    float grab_ = 0;
};

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::Stop);
    set_process_input(true);
    for (BarLook& look : looks_) {
        look.track = make_flat_style({0, 0, 0, 0.25f}, {}, 0, 3);
        look.thumb[0] = make_flat_style({0.6f, 0.62f, 0.65f, 0.7f}, {}, 0, 3);
        look.thumb[1] = make_flat_style({0.75f, 0.77f, 0.8f, 0.85f}, {}, 0, 3);
        look.thumb[2] = make_flat_style({0.9f, 0.9f, 0.92f, 0.95f}, {}, 0, 3);
    }
    auto bars = std::make_unique<ScrollBars>(*this);
    bars->set_mouse_filter(MouseFilter::Stop);
    // bars_ is set only once add_child() has returned, so _child_order_changed() must be ready to
    // find it null.
    bars_ = add_child(std::move(bars));
}

void ScrollContainer::_enter_tree() {
    Container::_enter_tree();
    GuiSystem* g = gui();
    if (g && g != watched_gui_) {
        // Remembers the connected GUI, so that leaving and entering the same tree does not connect
        // the handler a second time.
        watched_gui_ = g;
        g->focus_changed.connect(this, [this](Control* c) {
            if (follow_focus_ && c && c != this && is_ancestor_of(c))
                ensure_control_visible(c);
        });
    }
}

// Moving the bars changes the order once more; the test for the last place keeps that from going
// round in a loop.
void ScrollContainer::_child_order_changed() {
    Container::_child_order_changed();
    // The bars stay the last child, drawn and picked over the content.
    if (bars_ && child_count() > 0 && child(child_count() - 1) != bars_)
        move_child(bars_, child_count() - 1);
}

// The first sortable child other than the bars. Further children take no part in the minimum size,
// the layout or the scrolling.
Control* ScrollContainer::content() const {
    for (Control* c : sortable_children())
        if (c != bars_)
            return c;
    return nullptr;
}

void ScrollContainer::set_scroll_mode(Axis a, ScrollMode m) {
    modes_[a] = m;
    // The mode decides both how much of the content's minimum is passed on and which bars show.
    update_minimum_size();
    queue_sort();
}

void ScrollContainer::set_follow_focus(bool on) {
    follow_focus_ = on;
}

void ScrollContainer::set_bar_styles(Axis a, StyleBoxRef track, StyleBoxRef thumb,
                                     StyleBoxRef thumb_hover, StyleBoxRef thumb_pressed) {
    looks_[a].track = std::move(track);
    looks_[a].thumb = {std::move(thumb), std::move(thumb_hover), std::move(thumb_pressed)};
    // The minimum sizes of the styles feed bar_thickness(), which narrows the view, so the content
    // has to be laid out again.
    queue_sort();
    bars_->queue_redraw();
}

void ScrollContainer::set_bar_min_thickness(Axis a, float t) {
    looks_[a].min_thickness = t;
    queue_sort();
}

// Measured across the bar: widths for the vertical one, heights for the horizontal one. The
// largest over the track and all thumb states counts, so the bar keeps its thickness when the
// thumb's state changes.
float ScrollContainer::bar_thickness(Axis a) const {
    const BarLook& look = looks_[a];
    float t = look.min_thickness;
    auto from = [&](const StyleBoxRef& s) {
        if (s)
            t = std::max(t, a == Vertical ? s->minimum_size().x : s->minimum_size().y);
    };
    from(look.track);
    for (const StyleBoxRef& s : look.thumb)
        from(s);
    return t;
}

void ScrollContainer::set_scroll_hints(bool on, Color color, float depth) {
    hints_ = on;
    hint_color_ = color;
    hint_depth_ = depth;
    bars_->queue_redraw();
}

// Depends on bar_shown_, so within a sort the result is right only after both flags are settled.
Vec2 ScrollContainer::viewport_size() const {
    Vec2 v = size();
    if (bar_shown_[Vertical])
        v.x -= bar_thickness(Vertical);
    if (bar_shown_[Horizontal])
        v.y -= bar_thickness(Horizontal);
    return v.max({0, 0});
}

Vec2 ScrollContainer::max_scroll() const {
    const Vec2 view = viewport_size();
    // Content 1000 high in a view of 300 can scroll by 700. Content smaller than the view gives 0
    // rather than a negative number, which the clamps need as an upper bound.
    Vec2 m = (content_size_ - view).max({0, 0});
    if (modes_[Horizontal] == ScrollMode::Disabled)
        m.x = 0;
    if (modes_[Vertical] == ScrollMode::Disabled)
        m.y = 0;
    return m;
}

Vec2 ScrollContainer::_get_minimum_size() const {
    Vec2 m;
    const Control* c = content();
    const Vec2 cm = c ? c->combined_minimum_size() : Vec2{};
    // An axis that does not scroll needs the whole content; one that scrolls needs nothing.
    if (modes_[Horizontal] == ScrollMode::Disabled)
        m.x = cm.x;
    if (modes_[Vertical] == ScrollMode::Disabled)
        m.y = cm.y;
    // Only a bar that is always there adds to the minimum; an Auto bar takes its space from the
    // view when it appears. The vertical bar costs width, the horizontal one height.
    if (modes_[Vertical] == ScrollMode::AlwaysShow)
        m.x += bar_thickness(Vertical);
    if (modes_[Horizontal] == ScrollMode::AlwaysShow)
        m.y += bar_thickness(Horizontal);
    return m;
}

void ScrollContainer::_sort_children() {
    refresh_minimum(*this, last_minimum_);
    Control* c = content();
    const Vec2 cm = c ? c->combined_minimum_size() : Vec2{};
    auto wants_bar = [&](Axis a, float content_extent, float view_extent) {
        switch (modes_[a]) {
            case ScrollMode::AlwaysShow:
                return true;
            case ScrollMode::Auto:
                return content_extent > view_extent;
            default:
                return false;
        }
    };
    // A vertical bar narrows the view, which may call for a horizontal bar, and back.
    bar_shown_[Vertical] = wants_bar(Vertical, cm.y, size().y);
    // With bars 10 thick, content of 95 by 105 in 100 by 100 first gets the vertical bar; that
    // leaves 90 for a width of 95, so the horizontal bar follows.
    bar_shown_[Horizontal] = wants_bar(
        Horizontal, cm.x, size().x - (bar_shown_[Vertical] ? bar_thickness(Vertical) : 0));
    // Content of 120 by 95 in 100 by 100 starts without a vertical bar, but the horizontal one
    // leaves only 90 for the height of 95. Two passes suffice: this one can add the vertical bar
    // only when the horizontal one already shows, and a narrower view does not take that away.
    bar_shown_[Vertical] = wants_bar(
        Vertical, cm.y, size().y - (bar_shown_[Horizontal] ? bar_thickness(Horizontal) : 0));
    const Vec2 view = viewport_size();
    // On a scrolling axis the content keeps its minimum, or fills the view when it asks to;
    // on a fixed axis it is fitted to the view.
    content_size_ = cm;
    if (c) {
        const bool fill_x = (c->h_size_flags() & SIZE_FILL) != 0,
                   fill_y = (c->v_size_flags() & SIZE_FILL) != 0;
        content_size_.x = modes_[Horizontal] == ScrollMode::Disabled ? view.x
                          : fill_x                                   ? std::max(cm.x, view.x)
                                                                     : cm.x;
        content_size_.y = modes_[Vertical] == ScrollMode::Disabled ? view.y
                          : fill_y                                 ? std::max(cm.y, view.y)
                                                                   : cm.y;
    }
    bars_->place_at({{}, size()});
    bars_->queue_redraw();
    // Comes after the bars and content_size_ are settled, as max_scroll() reads both. It places
    // the content only when the offset changed, while the size may have changed alone, so
    // place_content() follows in any case.
    clamp_scroll();
    place_content();
}

// Only the placement is rounded; scroll_ keeps its fraction, so small steps add up while the
// content sits on whole pixels.
void ScrollContainer::place_content() {
    if (Control* c = content())
        c->place_at({-scroll_.round(), content_size_});
}

void ScrollContainer::clamp_scroll() {
    const Vec2 max = max_scroll();
    const Vec2 s{std::clamp(scroll_.x, 0.0f, max.x), std::clamp(scroll_.y, 0.0f, max.y)};
    // Shrinking content can leave the offset past the end: at 700 with a new maximum of 500 it
    // drops to 500, and listeners hear of it.
    if (!(s == scroll_)) {
        scroll_ = s;
        place_content();
        scrolled.emit();
    }
}

void ScrollContainer::set_scroll(Vec2 s) {
    const Vec2 max = max_scroll();
    s = {std::clamp(s.x, 0.0f, max.x), std::clamp(s.y, 0.0f, max.y)};
    // Pushing against an end changes nothing and emits nothing, so a scrolled handler that sets
    // the same offset again does not loop.
    if (s == scroll_)
        return;
    scroll_ = s;
    place_content();
    bars_->queue_redraw();
    scrolled.emit();
}

void ScrollContainer::set_h_scroll(float value) {
    set_scroll({value, scroll_.y});
}
void ScrollContainer::set_v_scroll(float value) {
    set_scroll({scroll_.x, value});
}

// Each track ends where the view ends, so when both bars show, the corner between them belongs to
// neither.
Rect2 ScrollContainer::track_rect(Axis a) const {
    const Vec2 view = viewport_size();
    if (a == Vertical)
        return {view.x, 0, bar_thickness(Vertical), view.y};
    return {0, view.y, view.x, bar_thickness(Horizontal)};
}

Rect2 ScrollContainer::thumb_rect(Axis a) const {
    const Rect2 track = track_rect(a);
    const Vec2 view = viewport_size();
    const float len = a == Vertical ? track.size.y : track.size.x;
    // At least 1, so that empty content does not lead to a division by zero below.
    const float content_len = std::max(a == Vertical ? content_size_.y : content_size_.x, 1.0f);
    const float view_len = a == Vertical ? view.y : view.x;
    const StyleBoxRef& thumb = looks_[a].thumb[0];
    const float min_len = std::max(
        16.0f, thumb ? (a == Vertical ? thumb->minimum_size().y : thumb->minimum_size().x) : 0.0f);
    // The thumb's share of the track is the view's share of the content: a track and view of 300
    // over content of 1200 give 75. Content of 12000 would give 7.5, which is raised to min_len,
    // and the outer min keeps the thumb inside a very short track.
    const float thumb_len =
        std::min(len, std::max(min_len, len * std::min(1.0f, view_len / content_len)));
    const float max = a == Vertical ? max_scroll().y : max_scroll().x;
    // The inverse of the thumb drag in ScrollBars: with 300 - 75 = 225 of travel, offset 450 of
    // 900 puts the thumb at 112.5.
    const float at =
        max > 0 ? (len - thumb_len) * ((a == Vertical ? scroll_.y : scroll_.x) / max) : 0;
    if (a == Vertical)
        return {track.position.x, track.position.y + at, track.size.x, thumb_len};
    return {track.position.x + at, track.position.y, thumb_len, track.size.y};
}

void ScrollContainer::ensure_control_visible(const Control* c) {
    if (!c || !is_ancestor_of(c))
        return;
    // The control's rect as seen from this container, whatever lies between them. The present
    // scroll is already part of it, so what follows is a change to the offset, not a new offset.
    const Transform2D to_me = get_global_transform().affine_inverse() * c->get_global_transform();
    const Rect2 r = to_me.xform(Rect2({}, c->size()));
    const Vec2 view = viewport_size();
    Vec2 s = scroll_;
    // In a view of 100, a control from 120 to 150 adds 50. One from 20 to 180 first adds 80, which
    // moves its near edge to -60, and then takes 60 back: a net 20, with the near edge at the
    // view's start.
    auto axis = [](float lo, float hi, float view_len, float& offset) {
        // Bring the far edge in, then the near edge (which wins when the control is too large).
        if (hi > view_len)
            offset += hi - view_len, lo -= hi - view_len;
        if (lo < 0)
            offset += lo;
    };
    if (modes_[Horizontal] != ScrollMode::Disabled)
        axis(r.position.x, r.end().x, view.x, s.x);
    if (modes_[Vertical] != ScrollMode::Disabled)
        axis(r.position.y, r.end().y, view.y, s.y);
    set_scroll(s);
}

void ScrollContainer::begin_drag_scroll(bool by_thumb) {
    (by_thumb ? thumb_dragging_ : touch_dragging_) = true;
    // Whatever was being pressed under the finger is not pressed after all.
    walk([](Node& n) {
        if (auto* b = dynamic_cast<BaseButton*>(&n))
            b->cancel_press();
        return true;
    });
    scroll_started.emit();
}

// by_thumb must match the call that began the drag, as each kind has its own flag.
void ScrollContainer::end_drag_scroll(bool by_thumb) {
    (by_thumb ? thumb_dragging_ : touch_dragging_) = false;
    scroll_ended.emit();
}

void ScrollContainer::_gui_input(const InputEvent& e) {
    if (e.type != InputEvent::Type::MouseButton || !e.pressed)
        return;
    // An event without a usable factor counts as one full step.
    const float factor = e.wheel_factor > 0 ? e.wheel_factor : 1.0f;
    const Vec2 view = viewport_size();
    const Vec2 before = scroll_;
    // With Shift, or when the view cannot scroll vertically, the ordinary wheel moves it sideways.
    const bool horizontal_only = modes_[Vertical] == ScrollMode::Disabled || e.modifiers.shift;
    // Without a wheel_step one notch moves an eighth of the view: 50 for a height of 400, or 25 at
    // a factor of 0.5.
    const float step_v = (wheel_step > 0 ? wheel_step : view.y / 8) * factor;
    const float step_h = (wheel_step > 0 ? wheel_step : view.x / 8) * factor;
    switch (e.button) {
        case MouseButton::WheelUp:
            if (horizontal_only)
                set_h_scroll(scroll_.x - step_h);
            else
                set_v_scroll(scroll_.y - step_v);
            break;
        case MouseButton::WheelDown:
            if (horizontal_only)
                set_h_scroll(scroll_.x + step_h);
            else
                set_v_scroll(scroll_.y + step_v);
            break;
        case MouseButton::WheelLeft:
            set_h_scroll(scroll_.x - step_h);
            break;
        case MouseButton::WheelRight:
            set_h_scroll(scroll_.x + step_h);
            break;
        default:
            return;
    }
    // An outer scroll view gets the wheel once this one can go no further.
    if (!(scroll_ == before))
        accept_event();
}

void ScrollContainer::_input(const InputEvent& e) {
    if (e.type != InputEvent::Type::Touch && e.type != InputEvent::Type::TouchDrag)
        return;
    SceneTree* t = tree();
    // A finger already tracked is followed to its end even if touch_scroll is switched off
    // meanwhile; otherwise finger_ would stay set and block later touches.
    if (!t || (!touch_scroll && finger_ < 0))
        return;
    if (e.type == InputEvent::Type::Touch && e.pressed) {
        // One finger is tracked at a time; further ones are ignored until it lifts.
        if (finger_ >= 0 || !is_visible_in_tree() || !global_rect().has_point(e.global_position))
            return;
        // A touch that starts on a slider moves the slider, never the view.
        GuiSystem* g = gui();
        if (Control* under = g ? g->control_at(e.global_position) : nullptr) {
            // Climbs from the control under the finger, so a touch on something inside a slider
            // counts as the slider's too.
            for (Control* c = under; c && c != this; c = c->parent_control())
                if (dynamic_cast<HSlider*>(c))
                    return;
            if (!is_ancestor_of(under) && under != this)
                return;  // something above us takes it
        }
        // The touch is only noted, not marked as handled, so the control below can still be
        // pressed until the movement turns into a drag.
        finger_ = e.finger;
        touch_start_ = touch_last_ = e.global_position;
        touch_dragging_ = false;
        return;
    }
    if (e.finger != finger_)
        return;
    if (e.type == InputEvent::Type::TouchDrag) {
        const Vec2 moved = e.global_position - touch_start_;
        const bool h = modes_[Horizontal] != ScrollMode::Disabled,
                   v = modes_[Vertical] != ScrollMode::Disabled;
        // Only movement along scrolling axes counts. In a view that scrolls vertically, a move of
        // 30 across and 4 down measures 4, so a sideways swipe does not start a drag.
        const float distance = h && v ? moved.length()
                               : v    ? std::abs(moved.y)
                               : h    ? std::abs(moved.x)
                                      : 0.0f;
        if (!touch_dragging_ && distance > touch_drag_threshold) {
            begin_drag_scroll(false);
            // Starts from the previous event's position rather than the touch's start, so the way
            // to the threshold is not made up in one jump.
            touch_drag_.begin(touch_last_);
        }
        if (touch_dragging_) {
            const Vec2 d = touch_drag_.step(e.global_position);
            set_scroll(scroll_ + Vec2{h ? d.x : 0, v ? d.y : 0});
            t->set_input_as_handled();
        }
        touch_last_ = e.global_position;
        return;
    }
    // The tracked finger lifted: a drag ends here; a tap goes on to the control under it.
    finger_ = -1;
    if (touch_dragging_) {
        end_drag_scroll(false);
        t->set_input_as_handled();
    }
}

}  // namespace mv
