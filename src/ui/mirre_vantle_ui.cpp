/*
 * Builds widgets and style boxes from fixed fonts, pictures and sizes for the caller to own, and
 * passes touch and cursor settings to the display server. Of what is built, the cursor picture
 * alone is kept: install_crystal_cursor fills it, cursor_texture lends it out and
 * release_crystal_cursor drops it. The touch layout answer steers both the canvas switch and the
 * theme's font size, and each reads it at the moment of the call. Without a display server the
 * functions that use one do less or fall back to plain margins.
 */
#include "ui/mirre_vantle_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/button.h"
#include "engine/gui/control.h"
#include "engine/gui/label.h"
#include "engine/gui/panel_container.h"
#include "engine/gui/style_box.h"
#include "engine/gui/theme.h"
#include "engine/image/image_cache.h"
#include "engine/platform/content_scale.h"
#include "engine/platform/display_server.h"
#include "engine/platform/platform_info.h"
#include "engine/render/texture.h"
#include "engine/text/font.h"

namespace mirre::MirreVantleUI {

namespace {
// The one piece of state the toolkit keeps.
std::shared_ptr<const mv::Image>& cursor_cache() {
    static std::shared_ptr<const mv::Image> image;
    return image;
}
}  // namespace

bool touch_layout() {
    return mv::uses_touch_layout();
}

void enforce_mobile_landscape() {
    mv::DisplayServer* display = mv::DisplayServer::get();
    if (!display)
        return;
    const bool touch = touch_layout();
    // A desktop running the mobile preview gets the touch canvas but no orientation request,
    // because rotation also needs a real mobile system.
    if (touch && mv::PlatformInfo::is_mobile())
        display->set_orientation(mv::ScreenOrientation::Landscape);
    // The tree hears of the new canvas with the next frame's window notices.
    display->set_touch_layout(touch);
}

std::optional<mv::Image> build_cursor_image(const mv::Image* art) {
    if (!art || art->empty())
        return std::nullopt;
    const mv::Rect2i used = art->converted(mv::ImageFormat::Rgba8).used_rect();
    // A fully transparent picture has no visible part to fit: keep the system cursor.
    if (!used.has_area())
        return std::nullopt;
    const mv::Image crop = art->converted(mv::ImageFormat::Rgba8).crop(used);
    // The longer side is fitted and the other follows in proportion, so small art is enlarged too.
    // A visible part of 100 × 50 gives 0.36 and so 36 × 18, which covers x 2 to 37 and y 2 to 19
    // of the cursor.
    const float fit =
        static_cast<float>(CURSOR_ART_SIZE) / static_cast<float>(std::max(used.w, used.h));
    // Very thin art can round to nothing: 200 × 2 gives a height of 0.36, which rounds to 0 and is
    // raised to 1.
    const int w = std::max(1, static_cast<int>(std::lround(used.w * fit)));
    const int h = std::max(1, static_cast<int>(std::lround(used.h * fit)));
    const mv::Image resized = crop.resized(w, h, mv::ResizeFilter::Nearest);
    mv::Image cursor(CURSOR_SIZE, CURSOR_SIZE);
    cursor.fill({0, 0, 0, 0});
    cursor.blit(resized, {0, 0, w, h}, 2, 2);
    return cursor;
}

void install_crystal_cursor() {
    mv::DisplayServer* display = mv::DisplayServer::get();
    // A failed build leaves the cache empty, so the next call tries again. With no display the
    // picture is still built, and cursor_texture can return it.
    if (!cursor_cache()) {
        const mv::ImageCache::Entry art = mv::ImageCache::global().get(CURSOR_SOURCE);
        if (std::optional<mv::Image> built = build_cursor_image(art.image.get()))
            cursor_cache() = std::make_shared<const mv::Image>(std::move(*built));
    }
    if (!display || !cursor_cache())
        return;
    // The server gets a bare pointer while the cache keeps ownership. The hot spot lies one pixel
    // inside the art on both axes, since the art starts at (2, 2).
    display->set_cursor_image(mv::CursorShape::Arrow, cursor_cache().get(), CURSOR_HOT_SPOT);
    display->set_cursor_image(mv::CursorShape::PointingHand, cursor_cache().get(), CURSOR_HOT_SPOT);
}

void release_crystal_cursor() {
    // Both shapes are taken off the server before the cache lets the picture go, so the server is
    // not left with a pointer to a freed image.
    if (mv::DisplayServer* display = mv::DisplayServer::get()) {
        display->set_cursor_image(mv::CursorShape::Arrow, nullptr, {});
        display->set_cursor_image(mv::CursorShape::PointingHand, nullptr, {});
    }
    cursor_cache().reset();
}

const mv::Image* cursor_texture() {
    return cursor_cache().get();
}

void set_focus_order(const std::vector<mv::Control*>& controls) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        mv::Control* c = controls[i];
        if (!c)
            continue;
        c->set_focus_mode(mv::FocusMode::All);
        // A null entry breaks the chain as an end does: in [A, null, B], A's next is A and B's
        // previous is B. The index tests come first, so neither read leaves the vector.
        c->set_focus_next(i + 1 < controls.size() && controls[i + 1] ? controls[i + 1] : c);
        c->set_focus_previous(i > 0 && controls[i - 1] ? controls[i - 1] : c);
    }
}

// Converts the unsafe strip on each side from screen pixels to viewport units. With a 2400 × 1080
// screen, a 1200 × 540 viewport and a safe area from x 100 to 2400, the scale is 0.5, so left is
// 50 and right is the fallback of 16.
Margins safe_margins(mv::Vec2 viewport_size, int fallback) {
    const Margins plain{fallback, fallback, fallback, fallback};
    mv::DisplayServer* display = mv::DisplayServer::get();
    if (!mv::PlatformInfo::is_android() || !display)
        return plain;
    const mv::Rect2 safe = display->safe_area();
    const mv::Vec2 screen = display->screen_size();
    // An empty safe area or screen counts as no answer, and the screen test also guards the
    // divisions below.
    if (safe.size.x <= 0 || safe.size.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return plain;
    const float sx = viewport_size.x / screen.x, sy = viewport_size.y / screen.y;
    auto at_least = [fallback](float v) {
        return std::max(fallback, static_cast<int>(std::lround(v)));
    };
    return {at_least(safe.position.x * sx), at_least(safe.position.y * sy),
            at_least((screen.x - safe.end().x) * sx), at_least((screen.y - safe.end().y) * sy)};
}

// ---- widgets ---------------------------------------------------------------------------------

std::shared_ptr<mv::Theme> make_theme() {
    return std::make_shared<mv::Theme>(UI_FONT, touch_layout() ? 20 : 16);
}

std::unique_ptr<mv::Label> label(const std::string& text, int size, mv::Color color, bool display) {
    const char* face = display ? DISPLAY_FONT : UI_FONT;
    auto made = std::make_unique<mv::Label>(text);
    made->set_font_path(face);
    made->set_font_size(size);
    made->set_font_color(color);
    made->set_autowrap(true);
    made->set_overrun(mv::TextOverrun::Ellipsis);
    const mv::FontRef font = mv::Font::load(face, size);
    const float line =
        font && font->valid() ? std::ceil(font->line_height()) : static_cast<float>(size);
    // At size 16 a measured line of 19.2 becomes 20 + 4 = 24, which beats 16 + 7 = 23. Without a
    // valid font 16 + 4 = 20 loses to 23. The zero width lets a container narrow the label and
    // wrap its text.
    made->set_custom_minimum_size({0, std::max(static_cast<float>(size + 7), line + 4)});
    return made;
}

std::unique_ptr<mv::PanelContainer> panel(mv::Color /*fill*/, mv::Color /*accent*/, int inset) {
    // The look is the dialog texture's alone; fill and accent name the caller's role.
    auto style = std::make_shared<mv::StyleBoxTexture>();
    style->set_texture(mv::load_texture(DIALOG_TEXTURE));
    style->set_texture_margin_all(64);
    style->set_filter(mv::TextureFilter::Nearest);
    // The inset can only widen these margins: the default 2 gives 32 at the sides, 64 above and 40
    // below, while 50 gives 50, 64 and 50.
    const float side = static_cast<float>(std::max(inset, 32));
    style->set_content_margin(mv::Side::Left, side);
    style->set_content_margin(mv::Side::Right, side);
    style->set_content_margin(mv::Side::Top, static_cast<float>(std::max(inset, 64)));
    style->set_content_margin(mv::Side::Bottom, static_cast<float>(std::max(inset, 40)));
    auto made = std::make_unique<mv::PanelContainer>();
    made->set_style(std::move(style));
    return made;
}

std::shared_ptr<mv::StyleBoxFlat> surface(mv::Color fill, mv::Color border, int radius, int width) {
    auto style = std::make_shared<mv::StyleBoxFlat>();
    style->set_bg_color(fill);
    style->set_border_color(border);
    style->set_border_width_all(static_cast<float>(width));
    style->set_corner_radius_all(static_cast<float>(radius));
    style->set_corner_detail(1);  // a bevel, not a curve
    style->set_content_margin(mv::Side::Left, 8);
    style->set_content_margin(mv::Side::Right, 8);
    style->set_content_margin(mv::Side::Top, 6);
    style->set_content_margin(mv::Side::Bottom, 6);
    return style;
}

namespace {
// Makes a new style box per call, so the tint for one button state does not reach another state
// that uses the same picture.
std::shared_ptr<mv::StyleBoxTexture> plate(const char* path,
                                           std::optional<mv::Color> tint = std::nullopt) {
    auto style = std::make_shared<mv::StyleBoxTexture>();
    style->set_texture(mv::load_texture(path));
    style->set_texture_margin(mv::Side::Left, 28);
    style->set_texture_margin(mv::Side::Right, 28);
    style->set_texture_margin(mv::Side::Top, 20);
    style->set_texture_margin(mv::Side::Bottom, 20);
    style->set_content_margin(mv::Side::Left, 12);
    style->set_content_margin(mv::Side::Right, 12);
    style->set_content_margin(mv::Side::Top, 8);
    style->set_content_margin(mv::Side::Bottom, 8);
    if (tint)
        style->set_modulate(*tint);
    return style;
}
}  // namespace

std::unique_ptr<mv::Button> button(const std::string& text, const std::string& /*kind*/, int size) {
    // Every kind looks the same; callers still name theirs.
    auto made = std::make_unique<mv::Button>(text);
    made->set_focus_mode(mv::FocusMode::All);
    made->set_custom_minimum_size({0, 48});
    made->set_font_path(UI_FONT);
    made->set_font_size(size);
    made->set_font_color(mv::ButtonStyle::Normal, IVORY);
    made->set_font_color(mv::ButtonStyle::Hover, BUTTON_HOVER_TEXT);
    made->set_font_color(mv::ButtonStyle::Pressed, GOLD);
    made->set_font_color(mv::ButtonStyle::Disabled, BUTTON_DISABLED_TEXT);
    made->set_style(mv::ButtonStyle::Normal, plate(BUTTON_IDLE_PLATE));
    made->set_style(mv::ButtonStyle::Disabled, plate(BUTTON_IDLE_PLATE, BUTTON_DISABLED_TINT));
    // Hover, pressed and focus use the same picture, so a press differs from hover by its gold
    // text alone.
    made->set_style(mv::ButtonStyle::Hover, plate(BUTTON_ACTIVE_PLATE));
    made->set_style(mv::ButtonStyle::Pressed, plate(BUTTON_ACTIVE_PLATE));
    made->set_style(mv::ButtonStyle::Focus, plate(BUTTON_ACTIVE_PLATE));
    return made;
}

}  // namespace mirre::MirreVantleUI
