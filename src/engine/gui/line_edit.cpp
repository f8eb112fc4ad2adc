/*
 * Edits one line of text kept as code points, so caret, anchor and length limit are plain indices;
 * UTF-8 is converted at the public calls, the clipboard and the font. The selection spans caret_
 * and anchor_, with -1 for no anchor. Typing and pasting meet in insert(); it and the erasing keys
 * end in edited(), which scrolls to the caret and emits text_changed, while set_text() and
 * set_max_length() emit nothing. x_of() measures a prefix of the text, and drawing, hit testing
 * and scrolling build on it with scroll_x_ as the shared offset.
 */
#include "engine/gui/line_edit.h"

#include <cmath>

#include "engine/base/utf8.h"
#include "engine/platform/display_server.h"
#include "engine/render/canvas.h"

namespace mv {

namespace {
std::string to_utf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) utf8_append(out, c);
    return out;
}
std::u32string to_u32(std::string_view s) {
    const std::vector<char32_t> cps = utf8_codepoints(s);
    return {cps.begin(), cps.end()};
}
// Newline and tab count as control characters, so clean() joins pasted lines: "a\nb" becomes "ab".
bool is_control(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }
}  // namespace

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
    set_focus_mode(FocusMode::All);
    set_cursor_shape(CursorShape::IBeam);
    auto normal = make_flat_style({0.05f, 0.06f, 0.07f, 1}, {0.4f, 0.42f, 0.45f, 1}, 1, 3);
    normal->set_content_margin(Side::Left, 8);
    normal->set_content_margin(Side::Right, 8);
    normal->set_content_margin(Side::Top, 4);
    normal->set_content_margin(Side::Bottom, 4);
    auto focus = make_flat_style({0.05f, 0.06f, 0.07f, 1}, {0.95f, 0.8f, 0.3f, 1}, 2, 3);
    focus->set_content_margin(Side::Left, 8);
    focus->set_content_margin(Side::Right, 8);
    focus->set_content_margin(Side::Top, 4);
    focus->set_content_margin(Side::Bottom, 4);
    normal_ = normal;
    focus_ = focus;
}

LineEdit::~LineEdit() = default;

std::u32string LineEdit::clean(std::u32string_view in) {
    std::u32string out;
    for (char32_t c : in)
        if (!is_control(c)) out.push_back(c);
    return out;
}

std::string LineEdit::text() const { return to_utf8(text_); }

void LineEdit::set_text(std::string_view text) {
    text_ = clean(to_u32(text));
    // The limit applies after cleaning, so dropped characters use up none of it. The size test is
    // needed: resize() on a shorter text would pad it with zero code points.
    if (max_length_ > 0 && text_.size() > max_length_) text_.resize(max_length_);
    caret_ = text_.size();
    anchor_ = -1;
    // A field that is not being edited shows the start of its text.
    if (has_focus()) keep_caret_visible();
    else scroll_x_ = 0;
    queue_redraw();
}

void LineEdit::_size_changed() {
    if (has_focus()) keep_caret_visible();
    else scroll_x_ = std::clamp(scroll_x_, 0.0f, std::max(0.0f, x_of(text_.size()) - text_rect().size.x + 1));
}

void LineEdit::set_placeholder(std::string text) {
    placeholder_ = std::move(text);
    queue_redraw();
}

void LineEdit::set_max_length(std::size_t code_points) {
    max_length_ = code_points;
    if (max_length_ > 0 && text_.size() > max_length_) {
        text_.resize(max_length_);
        caret_ = std::min(caret_, text_.size());
        anchor_ = -1;
        queue_redraw();
    }
}

void LineEdit::set_editable(bool on) {
    editable_ = on;
    queue_redraw();
}

void LineEdit::set_caret(std::size_t index) {
    caret_ = std::min(index, text_.size());
    keep_caret_visible();
    queue_redraw();
}

std::string LineEdit::selected_text() const {
    if (!has_selection()) return {};
    const std::size_t a = std::min<std::size_t>(caret_, static_cast<std::size_t>(anchor_));
    const std::size_t b = std::max<std::size_t>(caret_, static_cast<std::size_t>(anchor_));
    return to_utf8(std::u32string_view(text_).substr(a, b - a));
}

// Direction is kept: select(5, 2) puts the anchor at 5 and the caret at 2, so a later extending
// move shifts the end at 2. Readers of the selection therefore take the min and max of the two.
void LineEdit::select(std::size_t from, std::size_t to) {
    anchor_ = static_cast<long>(std::min(from, text_.size()));
    caret_ = std::min(to, text_.size());
    keep_caret_visible();
    queue_redraw();
}

void LineEdit::select_all() { select(0, text_.size()); }

void LineEdit::set_right_icon(TextureRef icon) {
    icon_ = std::move(icon);
    update_minimum_size();
    queue_redraw();
}

void LineEdit::set_style(StyleBoxRef normal, StyleBoxRef focus) {
    normal_ = std::move(normal);
    focus_ = std::move(focus);
    update_minimum_size();
    queue_redraw();
}

void LineEdit::set_font(FontRef font) {
    font_.font = std::move(font);
    _theme_changed();
}
void LineEdit::set_font_path(std::string path) {
    font_.path = std::move(path);
    _theme_changed();
}
void LineEdit::set_font_size(int size) {
    font_.size = size;
    _theme_changed();
}
void LineEdit::_theme_changed() {
    update_minimum_size();
    queue_redraw();
}

const StyleBoxRef& LineEdit::current_style() const { return has_focus() ? focus_ : normal_; }

// Takes the larger of both styles, so the minimum stays the same when focus swaps them. The 4 is
// the gap text_rect() keeps before the icon; it is asked for without an icon too.
Vec2 LineEdit::_get_minimum_size() const {
    Vec2 m;
    for (const StyleBoxRef& s : {normal_, focus_})
        if (s) m = m.max(s->minimum_size());
    const FontRef f = font();
    const float text_h = f && f->valid() ? std::ceil(f->line_height()) : 0;
    const Vec2 icon = icon_ ? icon_->size() : Vec2{};
    return {m.x + icon.x + 4, m.y + std::max(text_h, icon.y)};
}

Rect2 LineEdit::text_rect() const {
    const Rect2 all{{}, size()};
    const StyleBoxRef& s = current_style() ? current_style() : normal_;
    Rect2 r = s ? s->content_rect(all) : all;
    if (icon_) r.size.x = std::max(0.0f, r.size.x - icon_->size().x - 4);
    return r;
}

float LineEdit::x_of(std::size_t index) const {
    const FontRef f = font();
    if (!f || !f->valid() || index == 0) return 0;
    return f->string_width(to_utf8(std::u32string_view(text_).substr(0, index)));
}

std::size_t LineEdit::index_at(float local_x) const {
    // From control space to text space: with the text area at 8, no scroll and letters 10 wide, a
    // click at 24 gives x = 16. The gaps at 10 and 20 are 6 and 4 away, so index 2 wins; on a tie
    // the strict comparison keeps the left gap.
    const float x = local_x - text_rect().position.x + scroll_x_;
    // The nearest gap between letters.
    std::size_t best = 0;
    float best_d = std::abs(x);
    for (std::size_t i = 1; i <= text_.size(); ++i) {
        const float d = std::abs(x_of(i) - x);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

void LineEdit::keep_caret_visible() {
    const float w = text_rect().size.x;
    const float cx = x_of(caret_);
    if (cx - scroll_x_ > w) scroll_x_ = cx - w;
    if (cx < scroll_x_) scroll_x_ = cx;
    const float full = x_of(text_.size());
    // Pulls the text back after it got shorter: at width 100 and scroll 100, text cut to 150
    // allows 150 - 100 + 1 = 51. The extra pixel leaves the caret after the last letter at 99,
    // inside the field.
    scroll_x_ = std::clamp(scroll_x_, 0.0f, std::max(0.0f, full - w + 1));
}

void LineEdit::_draw(Canvas& canvas) {
    if (const StyleBoxRef& s = current_style()) s->draw(canvas, {{}, size()});
    const Rect2 r = text_rect();
    if (icon_) {
        const Vec2 is = icon_->size();
        const Rect2 all = current_style() ? current_style()->content_rect({{}, size()}) : Rect2({}, size());
        canvas.draw_texture_rect(icon_, {{all.end().x - is.x, std::floor((size().y - is.y) / 2)}, is});
    }
    const FontRef f = font();
    if (!f || !f->valid()) return;
    const float baseline = r.position.y + std::floor((r.size.y - f->line_height()) / 2) + f->ascent();
    const float top = baseline - f->ascent();
    if (text_.empty()) {
        if (!placeholder_.empty()) {
            TextStyle ps;
            ps.color = placeholder_color;
            canvas.draw_string(*f, {r.position.x, baseline}, f->ellipsize(placeholder_, r.size.x), ps);
        }
    } else {
        if (has_selection()) {
            const float a = x_of(std::min<std::size_t>(caret_, static_cast<std::size_t>(anchor_))) - scroll_x_;
            const float b = x_of(std::max<std::size_t>(caret_, static_cast<std::size_t>(anchor_))) - scroll_x_;
            const float lo = std::max(0.0f, a), hi = std::min(r.size.x, b);
            if (hi > lo) canvas.draw_rect({r.position.x + lo, top, hi - lo, f->line_height()}, selection_color);
        }
        TextStyle ts;
        ts.color = font_color;
        // Letters scrolled out of the field are skipped: the field draws only what fits.
        std::size_t first = 0;
        while (first < text_.size() && x_of(first + 1) <= scroll_x_) ++first;
        std::size_t last = first;
        while (last < text_.size() && x_of(last + 1) - scroll_x_ <= r.size.x + 0.5f) ++last;
        // Zero or negative, as the first letter may be partly scrolled out: letters 10 wide at
        // scroll 25 start with index 2 at 20 - 25 = -5. On the right a letter must fit whole, give
        // or take half a pixel.
        const float x0 = x_of(first) - scroll_x_;
        canvas.draw_string(*f, {r.position.x + x0, baseline}, to_utf8(std::u32string_view(text_).substr(first, last - first)), ts);
    }
    if (has_focus() && editable_) {
        const float cx = std::round(r.position.x + x_of(caret_) - scroll_x_);
        canvas.draw_rect({cx, top, 1.5f, f->line_height()}, caret_color);
    }
}

// Drops the anchor even when nothing is selected. A plain click leaves it at the caret, and if it
// stayed there the letters typed next would become a selection.
bool LineEdit::erase_selection() {
    if (!has_selection()) {
        anchor_ = -1;
        return false;
    }
    const std::size_t a = std::min<std::size_t>(caret_, static_cast<std::size_t>(anchor_));
    const std::size_t b = std::max<std::size_t>(caret_, static_cast<std::size_t>(anchor_));
    text_.erase(a, b - a);
    caret_ = a;
    anchor_ = -1;
    return true;
}

// The signal comes last and carries a local copy, because a handler may free the field; callers
// must not touch members once this returns.
void LineEdit::edited() {
    keep_caret_visible();
    queue_redraw();
    const std::string now = text();
    text_changed.emit(now);
}

void LineEdit::insert(std::u32string_view typed) {
    std::u32string add = clean(typed);
    if (add.empty() || !editable_) return;
    // Erased before the room is counted, so replaced letters make space: at a limit of 5, "abcde"
    // with two selected leaves room for 2. Empty or control-only input has returned above and
    // leaves the selection alone.
    const bool erased = erase_selection();
    if (max_length_ > 0) {
        const std::size_t room = max_length_ > text_.size() ? max_length_ - text_.size() : 0;
        if (add.size() > room) add.resize(room);
    }
    if (add.empty()) {
        if (erased) edited();
        return;
    }
    text_.insert(caret_, add);
    caret_ += add.size();
    edited();
}

void LineEdit::copy_selection() const {
    if (DisplayServer* d = DisplayServer::get(); d && has_selection()) d->set_clipboard_text(selected_text());
}

void LineEdit::move_caret(std::size_t to, bool extend) {
    if (extend) {
        // The first extending move plants the anchor where the caret stood, later ones keep it:
        // from 3, two steps right give anchor 3 and caret 5.
        if (anchor_ < 0) anchor_ = static_cast<long>(caret_);
    } else {
        anchor_ = -1;
    }
    caret_ = std::min(to, text_.size());
    keep_caret_visible();
    queue_redraw();
}

void LineEdit::set_text_input(bool on) const {
    if (DisplayServer* d = DisplayServer::get()) d->set_text_input(on, global_rect());
}

void LineEdit::_focus_enter() {
    set_text_input(true);
    keep_caret_visible();
    queue_redraw();
}

void LineEdit::_focus_exit() {
    set_text_input(false);
    // Selection and scroll belong to the focused state. Resetting selecting_ keeps later motion
    // from dragging a selection when the release went elsewhere.
    anchor_ = -1;
    scroll_x_ = 0;
    selecting_ = false;
    queue_redraw();
}

void LineEdit::_gui_input(const InputEvent& e) {
    if (e.type == InputEvent::Type::MouseButton && e.button == MouseButton::Left) {
        if (e.pressed) {
            if (e.double_click) {
                // selecting_ is not set here, so moving before the release doesn't shrink the full
                // selection.
                select_all();
            } else {
                move_caret(index_at(e.position.x), e.modifiers.shift);
                // move_caret() has just cleared the anchor; planting it at the caret gives the
                // drag that may follow its fixed end.
                if (!e.modifiers.shift) anchor_ = static_cast<long>(caret_);
                selecting_ = true;
            }
        } else {
            selecting_ = false;
        }
        accept_event();
        return;
    }
    if (e.type == InputEvent::Type::MouseMotion && selecting_) {
        // Set directly, since move_caret() without extending would clear the anchor.
        caret_ = index_at(e.position.x);
        keep_caret_visible();
        queue_redraw();
        accept_event();
        return;
    }
    if (e.type != InputEvent::Type::Key || !e.pressed) return;
    // An edit's handler may free the field; nothing touches it afterwards.
    WeakRef<LineEdit> alive(this);
    // Typed text comes from the platform's text input, one code point per event.
    if (e.is_text()) {
        const char32_t c = e.unicode;
        // Accepted before the insert, because the text_changed handler may free the field.
        accept_event();
        insert(std::u32string_view(&c, 1));
        return;
    }
    const bool ctrl = e.modifiers.ctrl || e.modifiers.meta;
    const bool shift = e.modifiers.shift;
    bool handled = true;
    switch (e.key) {
        case Key::Left:
            // A plain arrow collapses a selection to its edge instead of stepping: with anchor 2
            // and caret 6, Left goes to 2 and Right to 6.
            if (has_selection() && !shift) move_caret(std::min<std::size_t>(caret_, static_cast<std::size_t>(anchor_)), false);
            else move_caret(caret_ > 0 ? caret_ - 1 : 0, shift);
            break;
        case Key::Right:
            if (has_selection() && !shift) move_caret(std::max<std::size_t>(caret_, static_cast<std::size_t>(anchor_)), false);
            else move_caret(caret_ + 1, shift);
            break;
        case Key::Home: move_caret(0, shift); break;
        case Key::End: move_caret(text_.size(), shift); break;
        case Key::Backspace:
            if (!editable_) break;
            if (erase_selection()) edited();
            else if (caret_ > 0) {
                text_.erase(--caret_, 1);
                edited();
            }
            break;
        case Key::Delete:
            if (!editable_) break;
            if (erase_selection()) edited();
            else if (caret_ < text_.size()) {
                text_.erase(caret_, 1);
                edited();
            }
            break;
        case Key::Enter:
        case Key::KpEnter: {
            const std::string now = text();
            text_submitted.emit(now);
            break;
        }
        default:
            if (ctrl && e.key == key_for_char('a')) {
                select_all();
            } else if (ctrl && e.key == key_for_char('c')) {
                copy_selection();
            } else if (ctrl && e.key == key_for_char('x')) {
                // Copying comes first, as erasing clears the selection; a field that is not
                // editable copies and keeps its text.
                copy_selection();
                if (editable_ && erase_selection()) edited();
            } else if (ctrl && e.key == key_for_char('v')) {
                // insert() filters, trims to the limit and refuses when not editable, so pasting
                // follows the rules of typing.
                if (DisplayServer* d = DisplayServer::get()) insert(to_u32(d->clipboard_text()));
            } else {
                // Printable keys arrive again as text; take them here so they act nowhere else.
                handled = static_cast<std::uint32_t>(e.key) < static_cast<std::uint32_t>(Key::Special) && e.key != Key::None;
            }
            break;
    }
    if (handled && alive) accept_event();
}

}  // namespace mv
