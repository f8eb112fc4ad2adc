/*
 * Draws a captioned button from five style boxes and optional caption colours, both indexed by
 * ButtonStyle. The draw state picks one box and one colour, and the focus box goes on top. Setters
 * that affect the caption's measure or the margins update the minimum size and redraw; purely
 * visual ones only redraw. Font setters go through _theme_changed, so a subclass override runs for
 * them too.
 */
#include "engine/gui/button.h"

#include <cmath>

namespace mv {

namespace {
// A plain look so that an unstyled button is visible and its states tell apart.
const std::array<StyleBoxRef, 5>& default_styles() {
    // Built once on first use. Buttons start with references to these same boxes, and set_style
    // replaces only the entry of its own button.
    static const std::array<StyleBoxRef, 5> styles = [] {
        auto make = [](Color fill, Color border) {
            auto s = make_flat_style(fill, border, 1, 3);
            s->set_content_margin(Side::Left, 10);
            s->set_content_margin(Side::Right, 10);
            s->set_content_margin(Side::Top, 5);
            s->set_content_margin(Side::Bottom, 5);
            return s;
        };
        auto focus = make_flat_style({0, 0, 0, 0}, {0.95f, 0.8f, 0.3f, 1}, 2, 3);
        // This box is drawn over the state's box, so its centre stays undrawn to let that one show
        // through.
        focus->set_draw_center(false);
        // The order must match ButtonStyle: Normal, Hover, Pressed, Focus, Disabled.
        return std::array<StyleBoxRef, 5>{make({0.2f, 0.22f, 0.25f, 1}, {0.35f, 0.37f, 0.4f, 1}),
                                          make({0.28f, 0.3f, 0.34f, 1}, {0.5f, 0.52f, 0.56f, 1}),
                                          make({0.12f, 0.13f, 0.15f, 1}, {0.35f, 0.37f, 0.4f, 1}), focus,
                                          make({0.16f, 0.16f, 0.17f, 0.6f}, {0.25f, 0.25f, 0.27f, 0.6f})};
    }();
    return styles;
}
}  // namespace

Button::Button(std::string text, std::string name) : BaseButton(std::move(name)), text_(std::move(text)) {
    styles_ = default_styles();
    // Hover, Pressed and Focus stay unset, so font_color gives them the normal colour, even after
    // that is changed.
    colors_[index(ButtonStyle::Normal)] = Color{0.94f, 0.93f, 0.88f, 1};
    colors_[index(ButtonStyle::Disabled)] = Color{0.55f, 0.54f, 0.5f, 1};
}

void Button::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    update_minimum_size();
    queue_redraw();
}

void Button::set_style(ButtonStyle which, StyleBoxRef style) {
    styles_[index(which)] = std::move(style);
    update_minimum_size();
    queue_redraw();
}

const StyleBoxRef& Button::current_style() const {
    switch (draw_state()) {
        case DrawState::Disabled: return styles_[index(ButtonStyle::Disabled)];
        case DrawState::Pressed: return styles_[index(ButtonStyle::Pressed)];
        case DrawState::Hover: return styles_[index(ButtonStyle::Hover)];
        case DrawState::Normal: break;
    }
    return styles_[index(ButtonStyle::Normal)];
}

void Button::set_font_color(ButtonStyle which, Color c) {
    colors_[index(which)] = c;
    queue_redraw();
}

Color Button::font_color(ButtonStyle which) const {
    if (const auto& c = colors_[index(which)]) return *c;
    return colors_[index(ButtonStyle::Normal)].value_or(Color{});
}

Color Button::current_font_color() const {
    switch (draw_state()) {
        case DrawState::Disabled: return font_color(ButtonStyle::Disabled);
        case DrawState::Pressed: return font_color(ButtonStyle::Pressed);
        case DrawState::Hover: return font_color(ButtonStyle::Hover);
        case DrawState::Normal: break;
    }
    // The focus colour shows only in the normal state; disabled, pressed and hover colours take
    // precedence.
    return has_focus() ? font_color(ButtonStyle::Focus) : font_color(ButtonStyle::Normal);
}

void Button::set_font(FontRef font) {
    font_.font = std::move(font);
    _theme_changed();
}
void Button::set_font_path(std::string path) {
    font_.path = std::move(path);
    _theme_changed();
}
void Button::set_font_size(int size) {
    font_.size = size;
    _theme_changed();
}
void Button::set_font_weight(int weight) {
    font_.weight = weight;
    _theme_changed();
}

void Button::set_text_outline(int size, Color color) {
    text_style_.outline_size = size;
    text_style_.outline_color = color;
    queue_redraw();
}

void Button::set_h_align(HAlign a) {
    h_align_ = a;
    queue_redraw();
}

void Button::_theme_changed() {
    update_minimum_size();
    queue_redraw();
}

Vec2 Button::_get_minimum_size() const {
    Vec2 margins;
    // Takes the largest margins over all the styles, so the minimum does not jump when the button
    // is hovered or pressed.
    for (const StyleBoxRef& s : styles_)
        if (s) margins = margins.max(s->minimum_size());
    Vec2 content;
    const FontRef f = font();
    // Rounded up, so a caption 41.2 wide asks for 42 and is not cut for a missing fraction.
    // Without a valid font the caption counts as zero, while extra_width still applies.
    if (f && f->valid()) content = {std::ceil(f->string_width(text_)), std::ceil(f->line_height())};
    content.x += extra_width();
    return margins + content;
}

void Button::_draw(Canvas& canvas) {
    const Rect2 r({}, size());
    const StyleBoxRef& s = current_style();
    if (s) s->draw(canvas, r);
    if (has_focus() && !is_disabled())
        if (const StyleBoxRef& focus = styles_[index(ButtonStyle::Focus)]) focus->draw(canvas, r);
    const FontRef f = font();
    if (!f || !f->valid() || text_.empty()) return;
    // A state with a null style still places its caption by the normal style's margins, so the
    // text does not shift between states.
    const StyleBoxRef& measure = s ? s : styles_[index(ButtonStyle::Normal)];
    Rect2 content = measure ? measure->content_rect(r) : r;
    content.size.x = std::max(0.0f, content.size.x - extra_width());
    TextStyle style = text_style_;
    style.color = current_font_color();
    // Centres the line, then goes down by the ascent: content at y 5 and 30 high, with line height
    // 20 and ascent 15, puts the baseline at 5 + 5 + 15 = 25.
    const float baseline = content.position.y + std::floor((content.size.y - f->line_height()) / 2) + f->ascent();
    canvas.draw_string(*f, {content.position.x, baseline}, f->ellipsize(text_, content.size.x), style, h_align_,
                       content.size.x);
}

}  // namespace mv
