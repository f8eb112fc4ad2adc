#include "engine/platform/sdl_display_server.h"

#include <SDL.h>

#include "engine/image/image.h"

namespace mv {
namespace {

SDL_SystemCursor system_cursor_for(CursorShape shape) {
    switch (shape) {
        case CursorShape::Arrow: return SDL_SYSTEM_CURSOR_ARROW;
        case CursorShape::PointingHand: return SDL_SYSTEM_CURSOR_HAND;
        case CursorShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
        case CursorShape::Move: return SDL_SYSTEM_CURSOR_SIZEALL;
        case CursorShape::Busy: return SDL_SYSTEM_CURSOR_WAIT;
        case CursorShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case CursorShape::Forbidden: return SDL_SYSTEM_CURSOR_NO;
        case CursorShape::ResizeH: return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorShape::ResizeV: return SDL_SYSTEM_CURSOR_SIZENS;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

std::unique_ptr<SdlDisplayServer> SdlDisplayServer::create(const WindowOptions& options,
                                                           std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    // The close button must only ask; the game decides when to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video");

    std::unique_ptr<SdlDisplayServer> server(new SdlDisplayServer());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.mode == WindowMode::Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    server->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, static_cast<int>(options.size.x),
                                       static_cast<int>(options.size.y), flags);
    if (!server->window_) return fail("window");
    SDL_SetWindowMinimumSize(server->window_, static_cast<int>(options.minimum_size.x),
                             static_cast<int>(options.minimum_size.y));
    server->gl_context_ = SDL_GL_CreateContext(server->window_);
    if (!server->gl_context_) return fail("OpenGL ES 3.0 context");
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    for (int i = 0; i < CURSOR_SHAPE_COUNT; ++i)
        server->system_[i] = SDL_CreateSystemCursor(system_cursor_for(static_cast<CursorShape>(i)));
    return server;
}

SdlDisplayServer::~SdlDisplayServer() {
    for (SDL_Cursor* c : custom_)
        if (c) SDL_FreeCursor(c);
    for (SDL_Cursor* c : system_)
        if (c) SDL_FreeCursor(c);
    if (gl_context_) SDL_GL_DeleteContext(gl_context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplayServer::set_window_mode(WindowMode mode) {
    // Borderless desktop fullscreen: never a video mode change.
    SDL_SetWindowFullscreen(window_, mode == WindowMode::Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

WindowMode SdlDisplayServer::window_mode() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) ? WindowMode::Fullscreen
                                                                  : WindowMode::Windowed;
}

void SdlDisplayServer::set_window_size(Vec2 size) {
    SDL_SetWindowSize(window_, std::max(1, static_cast<int>(size.x)), std::max(1, static_cast<int>(size.y)));
}

Vec2 SdlDisplayServer::window_size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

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
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayUsableBounds(display, &r) != 0) return {{0, 0}, window_size()};
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
            static_cast<float>(r.h)};
}

Vec2 SdlDisplayServer::screen_size() const {
    SDL_Rect r{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayBounds(display, &r) != 0) return window_size();
    return {static_cast<float>(r.w), static_cast<float>(r.h)};
}

void SdlDisplayServer::set_orientation(ScreenOrientation orientation) {
    const char* value = orientation == ScreenOrientation::Landscape  ? "LandscapeLeft LandscapeRight"
                        : orientation == ScreenOrientation::Portrait ? "Portrait PortraitUpsideDown"
                                                                     : "";
    SDL_SetHint(SDL_HINT_ORIENTATIONS, value);
}

bool SdlDisplayServer::has_focus() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlDisplayServer::set_cursor_image(CursorShape shape, const Image* image, Vec2 hot_spot) {
    const int index = static_cast<int>(shape);
    if (custom_[index]) SDL_FreeCursor(custom_[index]);
    custom_[index] = nullptr;
    if (image && !image->empty()) {
        const Image rgba = image->converted(ImageFormat::Rgba8);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(rgba.data()), rgba.width(), rgba.height(), 32, rgba.width() * 4,
            SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            const int hx = std::clamp(static_cast<int>(hot_spot.x), 0, rgba.width() - 1);
            const int hy = std::clamp(static_cast<int>(hot_spot.y), 0, rgba.height() - 1);
            custom_[index] = SDL_CreateColorCursor(surface, hx, hy);
            SDL_FreeSurface(surface);
        }
    }
    if (shape == shape_) apply_cursor();
}

void SdlDisplayServer::set_cursor_shape(CursorShape shape) {
    if (shape == shape_) return;
    shape_ = shape;
    apply_cursor();
}

void SdlDisplayServer::apply_cursor() {
    const int index = static_cast<int>(shape_);
    SDL_Cursor* cursor = custom_[index] ? custom_[index] : system_[index];
    if (cursor) SDL_SetCursor(cursor);
}

void SdlDisplayServer::set_pointer_visible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlDisplayServer::warp_pointer(Vec2 position) {
    SDL_WarpMouseInWindow(window_, static_cast<int>(position.x), static_cast<int>(position.y));
}

Vec2 SdlDisplayServer::pointer_position() const {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

bool SdlDisplayServer::open_url(const std::string& url) {
    if (!is_openable_url(url)) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

void SdlDisplayServer::process_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: deliver(WindowNotice::CloseRequest); break;
            case SDL_APP_WILLENTERBACKGROUND: deliver(WindowNotice::Paused); break;
            case SDL_APP_DIDENTERFOREGROUND: deliver(WindowNotice::Resumed); break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: deliver(WindowNotice::CloseRequest); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: deliver(WindowNotice::FocusIn); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: deliver(WindowNotice::FocusOut); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: deliver(WindowNotice::Hidden); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN: deliver(WindowNotice::Shown); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: note_size_changed(); break;
                    default: break;
                }
                break;
            default:
                if (hook_) hook_(event);
                break;
        }
    }
    flush_size_notice();
}

void SdlDisplayServer::swap_buffers() { SDL_GL_SwapWindow(window_); }

}  // namespace mv
