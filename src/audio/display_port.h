#pragma once

namespace mirre {

// A rectangle of the screen in whole pixels.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenArea&) const = default;
};

// What AudioManager needs of the window and the platform: the window mode and the platform
// queries (the window's notices come through the scene tree). The app adapts the engine's display
// server to it; tests use a fake.
class DisplayPort {
public:
    virtual ~DisplayPort() = default;

    virtual bool is_headless() const = 0;
    virtual bool is_mobile() const = 0;
    virtual bool is_web() const = 0;

    // Borderless fullscreen on the window's screen, without a mode change.
    virtual void set_fullscreen() = 0;
    virtual void set_windowed() = 0;
    // The usable part (without task bars and docks) of the screen that holds the window.
    virtual ScreenArea usable_area() const = 0;
    virtual void set_window_area(const ScreenArea& area) = 0;
    // Off: closing the window only sends the close request to the scene tree.
    virtual void set_quit_on_close(bool quit) = 0;
};

}  // namespace mirre
