#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/scroll_container.h"

namespace mirre {

// The vertical scroll view of the information overlays. On touch layouts it scrolls by finger
// drag (seeing every input event of the screen before any control does); elsewhere a finger
// scrolls it as any scroll view. While it has the keyboard focus the arrow and page keys scroll
// it instead of moving the focus.
class MenuInfoScroll : public mv::ScrollContainer {
public:
    static constexpr float DRAG_THRESHOLD = 12.0f;
    static constexpr std::uint64_t SWALLOW_MSEC = 400;
    static constexpr float ARROW_STEP = 88.0f;
    static constexpr float MIN_PAGE_STEP = 120.0f;

    explicit MenuInfoScroll(std::string name = "MenuInfoScroll");

    // The scroll change of a key press (0 for keys it leaves alone) in a view `height` high.
    static float key_step(mv::Key key, float height);

    // Once the content is built: its controls pass the pointer on, so that the wheel reaches
    // this view from anywhere over them (a control that takes a press still keeps it).
    void let_wheel_through();

    // ---- state for tests
    int tracked_finger() const { return _finger; }
    bool is_touch_dragging() const { return _dragging; }

    void _input(const mv::InputEvent& e) override;
    void _gui_input(const mv::InputEvent& e) override;

protected:
    void _visibility_changed() override;

private:
    bool handle_touch(const mv::InputEvent& e);
    void begin_touch_drag();
    void end_touch_drag();
    void release_pointer_capture();

    int _finger = -1;
    mv::Vec2 _start;
    mv::Vec2 _last;
    bool _dragging = false;
    // Sub-unit finger movement not yet scrolled, so that a slow finger still scrolls.
    float _remainder = 0.0f;
    std::uint64_t _swallow_until_msec = 0;
};

}  // namespace mirre
