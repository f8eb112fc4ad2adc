#pragma once

#include <array>

#include "engine/gui/container.h"
#include "engine/gui/drag_scroll.h"
#include "engine/gui/style_box.h"

namespace mv {

class ScrollBars;

// A window onto one larger child (the content, its first child). Each axis scrolls or not, and
// shows its bar when needed, always or never. The wheel, the bars, a finger dragged more than
// `touch_drag_threshold` units (a shorter touch stays a tap on what lies under it) and the
// keyboard focus (with follow focus) move the view; offsets are always kept in range.
class ScrollContainer : public Container {
public:
    enum class ScrollMode {
        Disabled,    // no scrolling: the content is fitted to the view on this axis
        Auto,        // scrolls; the bar shows when the content is larger than the view
        AlwaysShow,  // scrolls; the bar always shows
        NeverShow,   // scrolls; no bar
    };
    enum Axis { Horizontal = 0, Vertical = 1 };

    explicit ScrollContainer(std::string name = "ScrollContainer");

    ScrollMode scroll_mode(Axis a) const { return modes_[a]; }
    void set_scroll_mode(Axis a, ScrollMode m);
    void set_horizontal_scroll_mode(ScrollMode m) { set_scroll_mode(Horizontal, m); }
    void set_vertical_scroll_mode(ScrollMode m) { set_scroll_mode(Vertical, m); }

    float h_scroll() const { return scroll_.x; }
    float v_scroll() const { return scroll_.y; }
    // Clamped to [0, max_scroll].
    void set_h_scroll(float value);
    void set_v_scroll(float value);
    Vec2 max_scroll() const;
    // Clamps the offsets to the content's current range (done after every layout too).
    void clamp_scroll();

    // Scrolls as little as needed for `c` (a descendant) to be seen whole where it can be.
    void ensure_control_visible(const Control* c);
    bool follow_focus() const { return follow_focus_; }
    void set_follow_focus(bool on);

    // --- look ----------------------------------------------------------------------------------
    // Thumb states: 0 resting, 1 hovered, 2 dragged; a null style falls back to the resting one.
    void set_bar_styles(Axis a, StyleBoxRef track, StyleBoxRef thumb,
                        StyleBoxRef thumb_hover = nullptr, StyleBoxRef thumb_pressed = nullptr);
    // Thickness of a bar: at least this, or its styles' minimum.
    void set_bar_min_thickness(Axis a, float t);
    float bar_thickness(Axis a) const;
    // Soft shadows at the edges where more content lies beyond.
    void set_scroll_hints(bool on, Color color = {0, 0, 0, 0.45f}, float depth = 18);

    float wheel_step = 0;  // units per wheel notch; 0: an eighth of the view
    float touch_drag_threshold = 12;
    // Off for views whose content or subclass scrolls them by touch itself.
    bool touch_scroll = true;

    Control* content() const;
    Vec2 viewport_size() const;
    bool is_bar_visible(Axis a) const { return bar_shown_[a]; }
    bool is_drag_scrolling() const { return touch_dragging_ || thumb_dragging_; }

    Signal<> scroll_started;  // a drag of a finger or of a thumb begins
    Signal<> scroll_ended;
    Signal<> scrolled;  // either offset changed

    Vec2 _get_minimum_size() const override;
    void _gui_input(const InputEvent& e) override;
    void _input(const InputEvent& e) override;

protected:
    void _sort_children() override;
    void _child_order_changed() override;
    void _enter_tree() override;

private:
    Vec2 last_minimum_;
    friend class ScrollBars;
    struct BarLook {
        StyleBoxRef track;
        std::array<StyleBoxRef, 3> thumb;
        float min_thickness = 10;
    };
    void set_scroll(Vec2 s);
    void place_content();
    Rect2 track_rect(Axis a) const;
    Rect2 thumb_rect(Axis a) const;
    void begin_drag_scroll(bool by_thumb);
    void end_drag_scroll(bool by_thumb);

    std::array<ScrollMode, 2> modes_{ScrollMode::Auto, ScrollMode::Auto};
    std::array<BarLook, 2> looks_;
    std::array<bool, 2> bar_shown_{false, false};
    Vec2 scroll_;
    Vec2 content_size_;
    ScrollBars* bars_ = nullptr;
    const void* watched_gui_ = nullptr;
    bool follow_focus_ = false;
    bool hints_ = false;
    Color hint_color_{0, 0, 0, 0.45f};
    float hint_depth_ = 18;

    int finger_ = -1;
    Vec2 touch_start_, touch_last_;
    DragScroll touch_drag_;
    bool touch_dragging_ = false;
    bool thumb_dragging_ = false;
};

}  // namespace mv
