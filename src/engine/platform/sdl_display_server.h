#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/display_server.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Cursor;

namespace mv {

struct WindowOptions {
    std::string title = "THE MIRRE VANTLE";
    Vec2 size{1280, 720};
    Vec2 minimum_size{640, 360};
    WindowMode mode = WindowMode::Windowed;
    bool vsync = true;
};

// Our key for an SDL key code (SDL_Keycode); Key::None for keys the game has no use for.
Key key_from_sdl(std::int32_t sdl_keycode);

// The desktop (and later web and Android) window: SDL with an OpenGL ES 3.0 context.
class SdlDisplayServer final : public DisplayServer {
public:
    // Null when SDL's video or the GL context cannot be had; `error` says why.
    static std::unique_ptr<SdlDisplayServer> create(const WindowOptions& options,
                                                    std::string* error);
    // Settles SDL's hints and starts its video, which create() does too when it was not done. A
    // program that has other threads use SDL while its window opens (a sound device, decoding)
    // calls this first, since SDL sets neither safely while another thread uses it.
    static bool prepare(std::string* error);
    ~SdlDisplayServer() override;

    void set_window_mode(WindowMode mode) override;
    WindowMode window_mode() const override;
    void set_window_size(Vec2 size) override;
    Vec2 window_size() const override;
    Vec2 drawable_size() const override;
    void set_window_position(Vec2 position) override;
    Vec2 window_position() const override;
    Rect2 usable_screen_rect() const override;
    Vec2 screen_size() const override;
    void set_orientation(ScreenOrientation orientation) override;
    bool has_focus() const override;

    void set_cursor_image(CursorShape shape, const Image* image, Vec2 hot_spot) override;
    void set_cursor_shape(CursorShape shape) override;
    CursorShape cursor_shape() const override { return shape_; }
    void set_pointer_visible(bool visible) override;
    bool warp_pointer(Vec2 canvas_position) override;
    std::optional<Vec2> pointer_position() const override;
    bool open_url(const std::string& url) override;
    std::string clipboard_text() const override;
    void set_clipboard_text(const std::string& text) override;
    void set_text_input(bool on, Rect2 caret = {}) override;

    void poll(std::vector<InputEvent>& input, std::vector<WindowNotice>& notices) override;
    void swap_buffers() override;

    // Sees every SDL event before it is translated (text editing, tools).
    void set_event_hook(std::function<void(const SDL_Event&)> hook) { hook_ = std::move(hook); }
    SDL_Window* sdl_window() const { return window_; }

private:
    SdlDisplayServer() = default;
    void apply_cursor();
    void translate(const SDL_Event& event, std::vector<InputEvent>& input);

    FingerIndexMap fingers_;
    std::uint32_t buttons_ = 0;
    Vec2 last_pointer_;

    SDL_Window* window_ = nullptr;
    void* gl_context_ = nullptr;
    std::array<SDL_Cursor*, CURSOR_SHAPE_COUNT> custom_{};
    std::array<SDL_Cursor*, CURSOR_SHAPE_COUNT> system_{};
    CursorShape shape_ = CursorShape::Arrow;
    std::function<void(const SDL_Event&)> hook_;
};

}  // namespace mv
