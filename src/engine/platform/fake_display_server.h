#pragma once

#include <string>
#include <vector>

#include "engine/platform/display_server.h"

namespace mv {

// A display with no window, for tests: every setter is remembered and notices are injected.
class FakeDisplayServer final : public DisplayServer {
public:
    // A window opens in a mode, as a real one is created in its stored mode.
    explicit FakeDisplayServer(WindowMode opened_in = WindowMode::Windowed) : mode_(opened_in) {
        reset_scale();
    }

    void set_window_mode(WindowMode mode) override {
        mode_switches += mode != mode_ ? 1 : 0;
        mode_ = mode;
    }
    WindowMode window_mode() const override { return mode_; }
    void set_window_size(Vec2 size) override;
    Vec2 window_size() const override { return size_; }
    Vec2 drawable_size() const override { return size_ * pixel_ratio; }
    void set_window_position(Vec2 position) override { position_ = position; }
    Vec2 window_position() const override { return position_; }
    Rect2 usable_screen_rect() const override { return usable; }
    Vec2 screen_size() const override { return screen; }
    Rect2 safe_area() const override { return safe.has_area() ? safe : Rect2{{0, 0}, screen}; }
    void set_orientation(ScreenOrientation o) override { orientation = o; }
    bool has_focus() const override { return focused; }

    void set_cursor_image(CursorShape shape, const Image* image, Vec2 hot_spot) override;
    void set_cursor_shape(CursorShape shape) override { shape_ = shape; }
    CursorShape cursor_shape() const override { return shape_; }
    void set_pointer_visible(bool visible) override { pointer_visible = visible; }
    // Sends the echo motion with the next poll, as desktops do; refused when can_warp is off.
    bool warp_pointer(Vec2 canvas_position) override;
    std::optional<Vec2> pointer_position() const override { return pointer_; }
    // Puts the pointer somewhere without an event (where it rests when the game starts).
    void place_pointer(std::optional<Vec2> canvas_position) { pointer_ = canvas_position; }
    bool open_url(const std::string& url) override;

    void poll(std::vector<InputEvent>& input, std::vector<WindowNotice>& notices) override;
    void swap_buffers() override { ++frames_presented; }

    // Delivered by the next poll(). A close request goes through the auto-quit rule.
    void push_notice(WindowNotice::Type type, bool flag = false);
    void push_input(InputEvent event) { input_.push_back(std::move(event)); }

    float pixel_ratio = 1.0f;
    Rect2 usable{0, 0, 1920, 1040};
    Vec2 screen{1920, 1080};
    Rect2 safe;
    ScreenOrientation orientation = ScreenOrientation::Any;
    bool focused = true;
    bool pointer_visible = true;
    std::vector<std::string> opened_urls;
    std::vector<Vec2> warps;  // canvas units
    bool can_warp = true;
    struct CursorImage {
        bool set = false;
        int width = 0, height = 0;
        Vec2 hot_spot;
    };
    CursorImage cursor_images[CURSOR_SHAPE_COUNT];
    int frames_presented = 0;
    int mode_switches = 0;  // changes of the window mode since the window opened

private:
    WindowMode mode_ = WindowMode::Windowed;
    Vec2 size_{1280, 720};
    Vec2 position_{0, 0};
    std::optional<Vec2> pointer_;
    CursorShape shape_ = CursorShape::Arrow;
    std::vector<WindowNotice> pending_;
    std::vector<InputEvent> input_;
};

}  // namespace mv
