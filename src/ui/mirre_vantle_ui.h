#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math2d.h"
#include "engine/image/image.h"

namespace mv {
class Control;
class Label;
class Button;
class PanelContainer;
class StyleBoxFlat;
class Theme;
}  // namespace mv

namespace mirre {

// The shared look of every screen: palette, font roles, screen scaling, the touch layout, the
// theme, the crystal cursor, widget factories, focus chains and safe-area margins.
namespace MirreVantleUI {

inline constexpr mv::Color GOLD = mv::Color::hex_rgb(0xf2c94c);
inline constexpr mv::Color IVORY = mv::Color::hex_rgb(0xf0ede0);
inline constexpr mv::Color MUTED = mv::Color::hex_rgb(0xc9c5ba);
inline constexpr mv::Color TEAL = mv::Color::hex_rgb(0x22c1bc);
inline constexpr mv::Color CORAL = mv::Color::hex_rgb(0xe45757);
inline constexpr mv::Color PLAYER_LIGHT = mv::Color::hex_rgb(0x54baff);
inline constexpr mv::Color RIVAL_LIGHT = mv::Color::hex_rgb(0xff4545);

inline constexpr mv::Color BUTTON_HOVER_TEXT = mv::Color::hex_rgb(0xfff2cf);
inline constexpr mv::Color BUTTON_DISABLED_TEXT = mv::Color::hex_rgb(0x8b8980);
inline constexpr mv::Color BUTTON_DISABLED_TINT{0.55f, 0.55f, 0.55f, 0.85f};

// Two roles on one face, so that either can change alone.
inline constexpr const char* DISPLAY_FONT = "assets/fonts/AtkinsonHyperlegibleNext-VF.ttf";
inline constexpr const char* UI_FONT = "assets/fonts/AtkinsonHyperlegibleNext-VF.ttf";

inline constexpr const char* CURSOR_SOURCE = "assets/ui/cursor_crystal_blue.png";
inline constexpr const char* DIALOG_TEXTURE = "assets/ui/dialog_panel.png";
inline constexpr const char* BUTTON_IDLE_PLATE = "assets/ui/play_flow/play_option_idle.png";
inline constexpr const char* BUTTON_ACTIVE_PLATE = "assets/ui/play_flow/play_option_active.png";

inline constexpr int CURSOR_SIZE = 40;
inline constexpr int CURSOR_ART_SIZE = 36;
inline constexpr mv::Vec2 CURSOR_HOT_SPOT{3, 3};

// Scaling of the main window: content keeps its scale and widens or heightens to the window's
// aspect; the touch layout adds the 960 × 540 logical canvas and, on mobile, landscape.
void enforce_mobile_landscape();
// A mobile system, or the project's mobile-preview setting.
bool touch_layout();
std::shared_ptr<mv::Theme> make_theme();

// The cursor picture built from the crystal art: its visible part fitted to 36 px inside a
// transparent 40 × 40 image at (2, 2). Nothing when the art is missing or fully transparent.
std::optional<mv::Image> build_cursor_image(const mv::Image* art);
void install_crystal_cursor();
void release_crystal_cursor();
// The built cursor image; null until installed and after release.
const mv::Image* cursor_texture();

std::unique_ptr<mv::Label> label(const std::string& text, int size = 16, mv::Color color = IVORY,
                                 bool display = false);
std::unique_ptr<mv::PanelContainer> panel(mv::Color fill, mv::Color accent, int inset = 2);
std::shared_ptr<mv::StyleBoxFlat> surface(mv::Color fill, mv::Color border, int radius = 2,
                                          int width = 2);
std::unique_ptr<mv::Button> button(const std::string& text, const std::string& kind = "secondary",
                                   int size = 16);

// Tab and Shift+Tab follow the list; the ends point at themselves, so the chain does not wrap.
void set_focus_order(const std::vector<mv::Control*>& controls);

struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Margins&) const = default;
};
// Margins that keep content clear of notches on Android, at least `fallback` on every side.
Margins safe_margins(mv::Vec2 viewport_size, int fallback = 16);

}  // namespace MirreVantleUI
}  // namespace mirre
