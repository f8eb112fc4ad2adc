/*
 * Runs the game's window on SDL: it opens video, window and OpenGL ES context, and turns SDL's
 * events into input events and window notices. create() calls prepare() and takes over the video
 * it started, which the destructor later quits. poll() drains SDL's queue, turns window and app
 * events into notices, hands the rest to translate(), then updates the scale. Pointer positions
 * pass through content_scale() both ways, so callers work in canvas units while SDL works in
 * window units. Cursors sit in two arrays indexed by shape, where a custom image wins over the
 * system's cursor.
 */
#include "engine/platform/sdl_display_server.h"

#include <SDL.h>

#include <cmath>

#include "engine/image/image.h"
#include "engine/platform/x11_window.h"

namespace mv {
namespace {

SDL_SystemCursor system_cursor_for(CursorShape shape) {
    switch (shape) {
        case CursorShape::Arrow:
            return SDL_SYSTEM_CURSOR_ARROW;
        case CursorShape::PointingHand:
            return SDL_SYSTEM_CURSOR_HAND;
        case CursorShape::IBeam:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case CursorShape::Move:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        case CursorShape::Busy:
            return SDL_SYSTEM_CURSOR_WAIT;
        case CursorShape::Cross:
            return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case CursorShape::Forbidden:
            return SDL_SYSTEM_CURSOR_NO;
        case CursorShape::ResizeH:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorShape::ResizeV:
            return SDL_SYSTEM_CURSOR_SIZENS;
    }
    // Reached only by a value outside the listed shapes. A new shape needs its own case above, or
    // it shows as an arrow.
    return SDL_SYSTEM_CURSOR_ARROW;
}

// Video started by prepare() for the next window, which then owns it.
bool g_video_prepared = false;

}  // namespace

// The hints are set before video starts so that they hold from the first window and event on.
// After a success further calls return at once until create() takes the video over; after a
// failure the flag stays false, so the next call tries again.
bool SdlDisplayServer::prepare(std::string* error) {
    if (g_video_prepared)
        return true;
    // The close button must only ask; the game decides when to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Keeps a fullscreen window on screen when another window takes the focus, for example on a
    // second monitor.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // With this hint and the next, touch and mouse stay separate streams: SDL makes no mouse
    // events from fingers and no touches from the mouse, so one tap is not reported twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back button arrives as a key (the cancel action) instead of closing the game.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    g_video_prepared = true;
    return true;
}

std::unique_ptr<SdlDisplayServer> SdlDisplayServer::create(const WindowOptions& options,
                                                           std::string* error) {
    // Reads SDL's error text before the caller's return destroys the half-built server, because
    // the cleanup makes more SDL calls that could replace the message.
    auto fail = [&](const char* what) {
        if (error)
            *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    if (!prepare(error))
        return nullptr;
    // SDL counts the starts of each subsystem, so every server must own exactly one. Clearing the
    // flag makes a later create() start video again and gain a count of its own for its destructor
    // to give back.
    g_video_prepared = false;  // the server's destructor quits it

    // From here on each failed step just returns: the unique_ptr runs the destructor, which skips
    // the members that are still null and quits the video.
    std::unique_ptr<SdlDisplayServer> server(new SdlDisplayServer());
    // These must come before SDL_CreateWindow, since on some systems the window's pixel format is
    // already chosen from them. Setting them later could leave a window that the context does not
    // fit.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Asks for no depth buffer. The sizes are minimums, so a driver may still supply one.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifndef __EMSCRIPTEN__
    if (options.mode == WindowMode::Fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#endif
    server->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(options.size.x), static_cast<int>(options.size.y), flags);
    if (!server->window_)
        return fail("window");
    SDL_SetWindowMinimumSize(server->window_, static_cast<int>(options.minimum_size.x),
                             static_cast<int>(options.minimum_size.y));
    server->gl_context_ = SDL_GL_CreateContext(server->window_);
    if (!server->gl_context_)
        return fail("OpenGL ES 3.0 context");
    // Interval -1 asks for adaptive vsync, which shows a late frame at once instead of holding it
    // for the next refresh. Drivers without it make the call fail, and plain vsync takes its
    // place.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    server->reset_scale();
    return server;
}

// The order matters: cursors, context and window all belong to SDL's video and must go before it
// quits, and the context goes before the window it draws to.
SdlDisplayServer::~SdlDisplayServer() {
    for (SDL_Cursor* c : custom_)
        if (c)
            SDL_FreeCursor(c);
    for (SDL_Cursor* c : system_)
        if (c)
            SDL_FreeCursor(c);
    if (gl_context_)
        SDL_GL_DeleteContext(gl_context_);
    if (window_) {
        unmap_full_screen_x11_window(window_);
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplayServer::set_window_mode(WindowMode mode) {
#ifdef __EMSCRIPTEN__
    // In a browser the canvas follows the page; the browser's own fullscreen needs a gesture, and
    // SDL would hold the request and spring it on the player's next click.
    (void)mode;
    return;
#endif
    // Borderless desktop fullscreen: never a video mode change.
    SDL_SetWindowFullscreen(window_,
                            mode == WindowMode::Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this test also
// recognises the borderless mode that set_window_mode() asks for.
WindowMode SdlDisplayServer::window_mode() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) ? WindowMode::Fullscreen
                                                                 : WindowMode::Windowed;
}

// SDL refuses a width or height below 1, so both are cut to whole numbers and then raised to at
// least 1: a width of 0.5 becomes 0 and then 1.
void SdlDisplayServer::set_window_size(Vec2 size) {
    SDL_SetWindowSize(window_, std::max(1, static_cast<int>(size.x)),
                      std::max(1, static_cast<int>(size.y)));
}

Vec2 SdlDisplayServer::window_size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Counts pixels, while window_size() counts window units. With high DPI they differ: a 1280x720
// window on a display scaled by 2 can have a 2560x1440 drawable, so rendering sizes belong here
// and pointer positions there.
Vec2 SdlDisplayServer::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlDisplayServer::set_window_position(Vec2 position) {
    SDL_SetWindowPosition(window_, static_cast<int>(position.x), static_cast<int>(position.y));
}

Vec2 SdlDisplayServer::window_position() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

Rect2 SdlDisplayServer::usable_screen_rect() const {
    SDL_Rect r{};
    // SDL answers a negative index on failure; the clamp turns that into display 0 instead of
    // passing on an invalid index.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    // The usable bounds leave out areas the system keeps for itself, such as a taskbar. When SDL
    // cannot tell, a rect of the window's own size at the origin is returned, so callers still get
    // a size to work with.
    if (SDL_GetDisplayUsableBounds(display, &r) != 0)
        return {{0, 0}, window_size()};
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
            static_cast<float>(r.h)};
}

// Gives the whole display, including the parts usable_screen_rect() leaves out, and falls back on
// the window's size when SDL has no answer.
Vec2 SdlDisplayServer::screen_size() const {
    SDL_Rect r{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayBounds(display, &r) != 0)
        return window_size();
    return {static_cast<float>(r.w), static_cast<float>(r.h)};
}

void SdlDisplayServer::set_orientation(ScreenOrientation orientation) {
    // Both directions of the chosen layout are listed, so the player may turn the device round by
    // 180 degrees and keep the layout.
    const char* value = orientation == ScreenOrientation::Landscape ? "LandscapeLeft LandscapeRight"
                        : orientation == ScreenOrientation::Portrait ? "Portrait PortraitUpsideDown"
                                                                     : "";
    SDL_SetHint(SDL_HINT_ORIENTATIONS, value);
}

bool SdlDisplayServer::has_focus() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// A null or empty image takes the custom cursor away, and apply_cursor() then falls back on the
// system's one. The same happens when the surface or the cursor cannot be made, since the slot
// stays null.
void SdlDisplayServer::set_cursor_image(CursorShape shape, const Image* image, Vec2 hot_spot) {
    const int index = static_cast<int>(shape);
    // If this cursor is on screen, SDL switches to its default one when it is freed; the
    // apply_cursor() call at the end then puts the right one back.
    if (custom_[index])
        SDL_FreeCursor(custom_[index]);
    custom_[index] = nullptr;
    if (image && !image->empty()) {
        // The surface borrows these pixels without copying them, so this converted image must stay
        // alive until the surface is freed. Four bytes a pixel give the row length passed below:
        // 32 pixels wide makes 128 bytes.
        const Image rgba = image->converted(ImageFormat::Rgba8);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(rgba.data()), rgba.width(), rgba.height(), 32,
            rgba.width() * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            // SDL refuses a hot spot outside the image, so it is moved to the nearest edge: x of
            // 40 on an image 32 wide becomes 31. The range is valid because empty images were
            // turned away above.
            const int hx = std::clamp(static_cast<int>(hot_spot.x), 0, rgba.width() - 1);
            const int hy = std::clamp(static_cast<int>(hot_spot.y), 0, rgba.height() - 1);
            // The cursor keeps its own copy of the picture, which is why the surface can be freed
            // right after.
            custom_[index] = SDL_CreateColorCursor(surface, hx, hy);
            SDL_FreeSurface(surface);
        }
    }
    // Only the shape on screen needs a refresh now; another one is picked up when
    // set_cursor_shape() selects it.
    if (shape == shape_)
        apply_cursor();
}

void SdlDisplayServer::set_cursor_shape(CursorShape shape) {
    // Asking for the same shape again costs nothing. No refresh is lost, because
    // set_cursor_image() applies a changed image for the current shape itself.
    if (shape == shape_)
        return;
    shape_ = shape;
    apply_cursor();
}

void SdlDisplayServer::apply_cursor() {
    const int index = static_cast<int>(shape_);
    // System cursors are made when first shown: each is read from the cursor theme's files, and
    // most games never show most of them.
    if (!custom_[index] && !system_[index])
        system_[index] = SDL_CreateSystemCursor(system_cursor_for(shape_));
    // When neither cursor could be made, the one already shown stays.
    SDL_Cursor* cursor = custom_[index] ? custom_[index] : system_[index];
    if (cursor)
        SDL_SetCursor(cursor);
}

void SdlDisplayServer::set_pointer_visible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

namespace {
// Browsers and Android have no pointer to move, and Wayland lets no client move a visible one.
bool system_can_warp() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    return false;
#else
    const char* driver = SDL_GetCurrentVideoDriver();
    return !(driver && SDL_strcmp(driver, "wayland") == 0);
#endif
}
}  // namespace

// False tells the caller that the pointer was not moved, so it must not assume the new position.
bool SdlDisplayServer::warp_pointer(Vec2 canvas_position) {
    if (!system_can_warp())
        return false;
    const Vec2 at = content_scale().canvas_to_window_point(canvas_position);
    // Rounds to the nearest window unit, where a plain cast would cut the fraction off: 99.6 gives
    // 100 and not 99.
    SDL_WarpMouseInWindow(window_, static_cast<int>(std::lround(at.x)),
                          static_cast<int>(std::lround(at.y)));
    return true;
}

std::optional<Vec2> SdlDisplayServer::pointer_position() const {
#ifdef __ANDROID__
    return std::nullopt;
#else
    int x = 0, y = 0;
    // SDL_GetMouseState() is relative to the window that has the mouse focus, so its answer counts
    // only when that is this window.
    if (SDL_GetMouseFocus() == window_) {
        SDL_GetMouseState(&x, &y);
    } else {
        // Before the window has seen the pointer SDL knows only where it is on the desktop.
        int wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(window_, &wx, &wy);
        // Desktop position minus window position gives a position in the window: pointer at (350,
        // 260) and window at (300, 200) make (50, 60). It can be negative or beyond the window's
        // size while the pointer is outside.
        x -= wx;
        y -= wy;
    }
    return content_scale().window_to_canvas({static_cast<float>(x), static_cast<float>(y)});
#endif
}

bool SdlDisplayServer::open_url(const std::string& url) {
    if (!is_openable_url(url))
        return false;
    // True means that the system accepted the request, not that a page was really shown.
    return SDL_OpenURL(url.c_str()) == 0;
}

std::string SdlDisplayServer::clipboard_text() const {
    char* text = SDL_GetClipboardText();  // never null; empty on failure
    // Copied before the free: SDL allocates the buffer and leaves it to the caller to release with
    // SDL_free().
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void SdlDisplayServer::set_clipboard_text(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

void SdlDisplayServer::set_text_input(bool on, Rect2 caret) {
    DisplayServer::set_text_input(on, caret);
    if (on) {
        // The rect is in canvas units; input method windows want window coordinates.
        const Vec2 a = content_scale().canvas_to_window_point(caret.position);
        const Vec2 b = content_scale().canvas_to_window_point(caret.end());
        // The size comes from subtracting the two converted corners, because the conversion takes
        // points and not sizes.
        SDL_Rect r{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                   static_cast<int>(b.y - a.y)};
        // Set before text input starts, so an input method can open its window at the caret from
        // the beginning.
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Tries three ways in turn: the switch for named keys, an offset for F1 to F12, and the character
// itself for printable keys. Left and right modifiers become one key, so callers cannot tell them
// apart.
Key key_from_sdl(std::int32_t k) {
    switch (k) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
            return Key::Enter;
        case SDLK_KP_ENTER:
            return Key::KpEnter;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_UP:
            return Key::Up;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Ctrl;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::Alt;
        case SDLK_LGUI:
        case SDLK_RGUI:
            return Key::Meta;
        default:
            break;
    }
    // SDL numbers F1 to F12 in a row, and Key must do the same for this to hold: SDLK_F5 lies 4
    // after SDLK_F1, so it gives the key 4 after Key::F1.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<std::uint32_t>(Key::F1) + (k - SDLK_F1));
    // SDL's code for a printable key is its Unicode code point, such as 97 for the A key, while
    // keys without a character carry the scancode mask. The limit keeps out numbers beyond the
    // last code point, 0x10FFFF.
    if (k > 0 && k < 0x110000 && (k & SDLK_SCANCODE_MASK) == 0)
        return key_for_char(static_cast<char32_t>(k));
    return Key::None;
}

namespace {

MouseButton button_from_sdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        // Further buttons, such as those on the side of a mouse, come out as None, and translate()
        // drops them.
        default:
            return MouseButton::None;
    }
}

// UTF-8 to code points; stray bytes are skipped.
std::vector<char32_t> decode_utf8(const char* s) {
    std::vector<char32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        char32_t cp = 0;
        int extra = 0;
        // The top bits of the first byte tell how many bytes follow, and its low bits start the
        // code point.
        if (*p < 0x80)
            cp = *p;
        else if ((*p & 0xe0) == 0xc0) {
            cp = *p & 0x1f;
            extra = 1;
        } else if ((*p & 0xf0) == 0xe0) {
            // For example e2 82 ac: the first byte leaves 2 with two bytes to come, 82 makes it
            // 0x82, and ac makes it 0x20ac, the euro sign.
            cp = *p & 0x0f;
            extra = 2;
        } else if ((*p & 0xf8) == 0xf0) {
            cp = *p & 0x07;
            extra = 3;
        } else {
            // A continuation byte without a first byte, or a byte that cannot start a sequence.
            ++p;
            continue;
        }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i, ++p) {
            // The byte that breaks the sequence is not consumed, so decoding goes on from it. The
            // closing zero breaks a sequence too, which keeps a cut-off one from reading past the
            // end of the string.
            if ((*p & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (*p & 0x3f);
        }
        if (ok)
            out.push_back(cp);
    }
    return out;
}

}  // namespace

// Appends the input events for one SDL event: none, one, or several for wheel turns and text.
// buttons_ and last_pointer_ carry over between calls, because SDL reports buttons one at a time
// and the wheel events made here need a position. An early return simply drops the event, as
// nothing follows the switch.
void SdlDisplayServer::translate(const SDL_Event& e, std::vector<InputEvent>& input) {
    const ContentScale& s = content_scale();
    auto canvas = [&](float x, float y) { return s.window_to_canvas({x, y}); };
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return;  // the tree emulates from touch itself
            const Vec2 at = canvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            input.push_back(InputEvent::mouse_motion(
                at, canvas(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)),
                buttons_));
            last_pointer_ = at;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return;
            const MouseButton b = button_from_sdl(e.button.button);
            if (b == MouseButton::None)
                return;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Updated before the event is built, so a press carries its own button's bit and a
            // release no longer does.
            if (down)
                buttons_ |= mouse_button_bit(b);
            else
                buttons_ &= ~mouse_button_bit(b);
            const Vec2 at = canvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            InputEvent ev = InputEvent::mouse_button(at, b, down, buttons_);
            // SDL counts quick clicks 1, 2, 3, so only the second press is a double click; a third
            // one and the releases are not.
            ev.double_click = down && e.button.clicks == 2;
            input.push_back(ev);
            last_pointer_ = at;
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                return;
            // A wheel has no held state, so each turn becomes a press and a release in pairs. The
            // wheel's bit is added to the press alone and never stored in buttons_, which leaves
            // the buttons really held untouched. The position is that of the last mouse motion or
            // click.
            auto wheel = [&](MouseButton b, float amount) {
                InputEvent press = InputEvent::mouse_button(last_pointer_, b, true,
                                                            buttons_ | mouse_button_bit(b));
                press.wheel_factor = amount;
                input.push_back(press);
                InputEvent release = InputEvent::mouse_button(last_pointer_, b, false, buttons_);
                release.wheel_factor = amount;
                input.push_back(release);
            };
            // The precise values keep the fractions of smooth scrolling. The sign picks the button
            // and the amount stays positive: y of -0.5 gives WheelDown with a factor of 0.5. A
            // diagonal turn gives a vertical pair first and then a horizontal one.
            const float y = e.wheel.preciseY, x = e.wheel.preciseX;
            if (y > 0)
                wheel(MouseButton::WheelUp, y);
            if (y < 0)
                wheel(MouseButton::WheelDown, -y);
            if (x > 0)
                wheel(MouseButton::WheelRight, x);
            if (x < 0)
                wheel(MouseButton::WheelLeft, -x);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The key code follows the user's keyboard layout, not the key's place on the board.
            const Key k = key_from_sdl(e.key.keysym.sym);
            if (k == Key::None)
                return;
            KeyModifiers mods;
            const Uint16 m = e.key.keysym.mod;
            // Each mask covers the left and the right key, so either one sets the flag.
            mods.shift = (m & KMOD_SHIFT) != 0;
            mods.ctrl = (m & KMOD_CTRL) != 0;
            mods.alt = (m & KMOD_ALT) != 0;
            mods.meta = (m & KMOD_GUI) != 0;
            input.push_back(
                InputEvent::key_event(k, e.type == SDL_KEYDOWN, e.key.repeat != 0, mods));
            break;
        }
        case SDL_TEXTINPUT:
            // Typed text arrives apart from keys: one pressed key event without a key per letter.
            for (char32_t cp : decode_utf8(e.text.text)) {
                InputEvent ev = InputEvent::key_event(Key::None, true);
                ev.unicode = cp;
                input.push_back(ev);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const Vec2 window = window_size();
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // units first: 0.5 across a window 1280 wide is 640, which is then converted to canvas
            // units.
            const Vec2 at = canvas(e.tfinger.x * window.x, e.tfinger.y * window.y);
            if (e.type == SDL_FINGERDOWN) {
                input.push_back(InputEvent::touch(fingers_.press(e.tfinger.fingerId), at, true));
            } else if (e.type == SDL_FINGERUP) {
                // A negative index means the map does not know this finger; its lift is dropped,
                // and so is a move in the branch below.
                const int index = fingers_.release(e.tfinger.fingerId);
                if (index >= 0)
                    input.push_back(InputEvent::touch(index, at, false));
            } else {
                const int index = fingers_.find(e.tfinger.fingerId);
                if (index >= 0)
                    input.push_back(InputEvent::touch_drag(
                        index, at, canvas(e.tfinger.dx * window.x, e.tfinger.dy * window.y)));
            }
            break;
        }
        default:
            break;
    }
}

// Adds to both lists and clears neither, so the caller decides when old entries go. It runs until
// SDL's queue is empty.
void SdlDisplayServer::poll(std::vector<InputEvent>& input, std::vector<WindowNotice>& notices) {
    SDL_Event event;
    auto notice = [&](WindowNotice::Type type, bool flag = false) {
        WindowNotice n;
        n.type = type;
        n.flag = flag;
        notices.push_back(n);
    };
    while (SDL_PollEvent(&event)) {
        // The hook gets a const event and returns nothing, so it can watch events but not hold
        // them back.
        if (hook_)
            hook_(event);
        switch (event.type) {
            case SDL_QUIT:
                // A quit request and the window's close button end in the same call. Because
                // prepare() turned off quitting on the last window's close, one click on the
                // button does not arrive both ways.
                close_requested(notices);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                notice(WindowNotice::Type::AppPaused, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                notice(WindowNotice::Type::AppResumed, false);
                break;
            case SDL_DISPLAYEVENT:
                if (event.display.event == SDL_DISPLAYEVENT_ORIENTATION) {
                    WindowNotice n;
                    n.type = WindowNotice::Type::OrientationChanged;
                    n.orientation = event.display.data1;  // SDL_DisplayOrientation
                    notices.push_back(n);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        close_requested(notices);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        notice(WindowNotice::Type::FocusIn);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        notice(WindowNotice::Type::FocusOut);
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        notice(WindowNotice::Type::PointerLeft);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        notice(WindowNotice::Type::VisibilityChanged, false);
                        break;
                    // SDL also sends RESTORED when a maximised window returns to its normal size,
                    // so a true notice can come without a false one before it.
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        notice(WindowNotice::Type::VisibilityChanged, true);
                        break;
                    default:
                        break;
                }
                break;
            default:
                // Gets everything not handled above, including kinds that translate() then
                // ignores.
                translate(event, input);
                break;
        }
    }
    // Compared every poll, so resizes and layout switches both give one notice.
    update_scale(notices);
}

// With vsync on this can wait for the display's next refresh, which then sets the pace of the
// frame loop.
void SdlDisplayServer::swap_buffers() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace mv
