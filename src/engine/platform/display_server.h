#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace mv {

class Image;

enum class WindowMode { Windowed, Fullscreen };

enum class WindowNotice {
    CloseRequest,
    FocusIn,
    FocusOut,
    Paused,    // the application went to the background (mobile) or was suspended
    Resumed,
    Hidden,    // minimised or otherwise not visible
    Shown,
    SizeChanged,  // at most one per frame, however many the window system sent
};

enum class CursorShape { Arrow, PointingHand, IBeam, Move, Busy, Cross, Forbidden, ResizeH, ResizeV };
constexpr int CURSOR_SHAPE_COUNT = 9;

enum class ScreenOrientation { Any, Landscape, Portrait };

// The window and the screen it stands on. Sizes and positions are in window coordinates (what the
// window system calls points); drawable_size() is in pixels.
class DisplayServer {
public:
    using NoticeListener = std::function<void(WindowNotice)>;

    virtual ~DisplayServer() = default;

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
    virtual void warp_pointer(Vec2 position) = 0;
    virtual Vec2 pointer_position() const = 0;

    // Opens http and https addresses in the system browser; anything else is refused.
    virtual bool open_url(const std::string& url) = 0;

    // With auto quit off (the default) a close request is only announced.
    void set_auto_quit(bool on) { auto_quit_ = on; }
    bool auto_quit() const { return auto_quit_; }
    bool quit_requested() const { return quit_requested_; }
    void request_quit() { quit_requested_ = true; }

    std::uint64_t add_notice_listener(NoticeListener listener);
    void remove_notice_listener(std::uint64_t id);

    // Reads pending window-system events; notices go to the listeners.
    virtual void process_events() = 0;
    virtual void swap_buffers() = 0;

protected:
    void deliver(WindowNotice notice);
    // Size changes are merged and announced once by flush_size_notice().
    void note_size_changed() { size_changed_ = true; }
    void flush_size_notice();

private:
    struct Listener {
        std::uint64_t id;
        NoticeListener fn;
    };
    std::vector<Listener> listeners_;
    std::uint64_t next_listener_ = 1;
    bool auto_quit_ = false;
    bool quit_requested_ = false;
    bool size_changed_ = false;
};

// True for http:// and https:// addresses without control characters or spaces.
bool is_openable_url(const std::string& url);

}  // namespace mv
