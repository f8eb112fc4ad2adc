#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math2d.h"
#include "engine/platform/content_scale.h"
#include "engine/scene/window_notice.h"

namespace mv {

class Image;

enum class WindowMode { Windowed, Fullscreen };

enum class CursorShape {
    Arrow,
    PointingHand,
    IBeam,
    Move,
    Busy,
    Cross,
    Forbidden,
    ResizeH,
    ResizeV
};
constexpr int CURSOR_SHAPE_COUNT = 9;

enum class ScreenOrientation { Any, Landscape, Portrait };

// The window and the screen it stands on. Sizes and positions are in window coordinates (what the
// window system calls points); drawable_size() is in pixels. As the tree's event source it turns
// the window system's events into input events in canvas units and window notices.
class DisplayServer : public EventSource {
public:
    ~DisplayServer() override = default;

    // The one the game talks to (set by the app, or by tests to a fake); may be null.
    static DisplayServer* get();
    static void set(DisplayServer* server);

    virtual void set_window_mode(WindowMode mode) = 0;
    virtual WindowMode window_mode() const = 0;
    virtual void set_window_size(Vec2 size) = 0;
    virtual Vec2 window_size() const = 0;
    virtual Vec2 drawable_size() const = 0;
    virtual void set_window_position(Vec2 position) = 0;
    virtual Vec2 window_position() const = 0;
    // The part of the window's screen not taken by task bars and docks.
    virtual Rect2 usable_screen_rect() const = 0;
    virtual Vec2 screen_size() const = 0;
    // Area of the screen free of notches and rounded corners; the whole screen where there is none.
    virtual Rect2 safe_area() const { return {{0, 0}, screen_size()}; }
    virtual void set_orientation(ScreenOrientation) {}
    virtual bool has_focus() const = 0;

    // Custom cursor picture for one shape (hot spot in image pixels); null restores the system one.
    virtual void set_cursor_image(CursorShape shape, const Image* image, Vec2 hot_spot) = 0;
    virtual void set_cursor_shape(CursorShape shape) = 0;
    virtual CursorShape cursor_shape() const = 0;
    virtual void set_pointer_visible(bool visible) = 0;
    // Moves the pointer to a canvas point. False where the system can't (the web, Android,
    // native Wayland): nothing moves then. A warp that happens arrives back as a mouse motion
    // event (its echo) with a later poll.
    virtual bool warp_pointer(Vec2 canvas_position) = 0;
    // Where the pointer is, in canvas units; none where the system can't tell (touch screens).
    virtual std::optional<Vec2> pointer_position() const = 0;
    // The tree asks this until the first mouse event arrives.
    std::optional<Vec2> current_pointer_position() const override { return pointer_position(); }

    // System clipboard as UTF-8 text (empty when there is none or it holds no text).
    virtual std::string clipboard_text() const { return clipboard_; }
    virtual void set_clipboard_text(const std::string& text) { clipboard_ = text; }
    // Typed text arrives (and an on-screen keyboard shows) only while text input is on;
    // `caret` is the field's canvas rect, so input method windows can sit beside it.
    virtual void set_text_input(bool on, Rect2 /*caret*/ = {}) { text_input_ = on; }
    bool text_input_active() const { return text_input_; }

    // Opens http and https addresses in the system browser; anything else is refused.
    virtual bool open_url(const std::string& url) = 0;

    // With auto quit off (the default) a close request is only announced.
    void set_auto_quit(bool on) { auto_quit_ = on; }
    bool auto_quit() const { return auto_quit_; }
    bool quit_requested() const { return quit_requested_; }
    void request_quit() { quit_requested_ = true; }

    // Touch layout: a 960 × 540 canvas scaled to the window; otherwise window units.
    void set_touch_layout(bool on);
    bool touch_layout() const { return touch_layout_; }
    const ContentScale& content_scale() const { return scale_; }
    Vec2 canvas_size() const { return scale_.canvas_size; }

    virtual void swap_buffers() = 0;

protected:
    // A close request (quitting too with auto quit on).
    void close_requested(std::vector<WindowNotice>& notices);
    // Recomputes the content scale; a change since the last poll (a resize, or the layout
    // switched) gives one SizeChanged notice, however many resizes came. Polls call it each time.
    void update_scale(std::vector<WindowNotice>& notices);
    // Takes the current scale as known (at creation), without a notice.
    void reset_scale() {
        scale_ = ContentScale::compute(window_size(), drawable_size(), touch_layout_);
    }

private:
    ContentScale scale_;
    bool touch_layout_ = false;
    bool text_input_ = false;
    std::string clipboard_;
    bool auto_quit_ = false;
    bool quit_requested_ = false;
};

// True for http:// and https:// addresses without control characters or spaces.
bool is_openable_url(const std::string& url);

}  // namespace mv
