/*
 * Breaks text into lines, measures them for the minimum size and draws them. wrapped_lines()
 * serves both ends from a one-entry cache, and visible_lines() trims its answer for the ellipsis
 * mode at draw time. Setters that affect measuring go through changed(), which drops the cache
 * first; those for colour, outline, shadow and alignment just redraw. When word wrap meets
 * NeverCut the height depends on the width, so a new width asks for a new minimum size in turn.
 */
#include "engine/gui/label.h"

#include <cmath>

namespace mv {

Label::Label(std::string text, std::string name) : Control(std::move(name)), text_(std::move(text)) {
    set_mouse_filter(MouseFilter::Ignore);
}

void Label::changed() {
    // Dropped before the minimum size is asked for, so that measuring can't reuse lines of the old
    // text or font.
    cache_valid_ = false;
    update_minimum_size();
    queue_redraw();
}

void Label::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

void Label::set_font(FontRef font) {
    font_.font = std::move(font);
    changed();
}
void Label::set_font_path(std::string path) {
    font_.path = std::move(path);
    changed();
}
void Label::set_font_size(int size) {
    font_.size = size;
    changed();
}
void Label::set_font_weight(int weight) {
    font_.weight = weight;
    changed();
}

void Label::set_font_color(Color c) {
    style_.color = c;
    queue_redraw();
}

void Label::set_outline(int size, Color color) {
    style_.outline_size = size;
    style_.outline_color = color;
    queue_redraw();
}

void Label::set_shadow(Color color, Vec2 offset, int outline_size) {
    style_.shadow_color = color;
    style_.shadow_offset = offset;
    style_.shadow_outline_size = outline_size;
    queue_redraw();
}

void Label::set_line_spacing(float spacing) {
    line_spacing_ = spacing;
    changed();
}
void Label::set_autowrap(bool on) {
    autowrap_ = on;
    changed();
}
void Label::set_overrun(TextOverrun o) {
    overrun_ = o;
    set_clip_contents(o == TextOverrun::Clip);
    changed();
}
void Label::set_h_align(HAlign a) {
    h_align_ = a;
    queue_redraw();
}
void Label::set_v_align(VAlign a) {
    v_align_ = a;
    queue_redraw();
}

std::vector<std::string> Label::wrapped_lines(float width) const {
    const FontRef f = font();
    if (!f || !f->valid()) return {};
    // Without word wrap the breaks come from the newlines alone, so a cached answer holds at
    // whatever width. The font is compared too, as font() resolves it anew and wrapping depends on
    // it.
    if (cache_valid_ && cached_font_ == f && (cached_width_ == width || !autowrap_)) return cached_lines_;
    std::vector<std::string> lines;
    if (autowrap_) {
        // Before its first layout (no width yet) a wrapped label measures one line per paragraph.
        lines = f->wrap(text_, width > 0 ? width : 0.0f);
    } else {
        // A trailing newline yields a last empty line ("a\n" gives "a" and ""), and empty text
        // yields one empty line.
        std::size_t start = 0;
        while (true) {
            const std::size_t nl = text_.find('\n', start);
            lines.push_back(text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
    cached_lines_ = lines;
    cached_width_ = width;
    cached_font_ = f;
    cache_valid_ = true;
    return lines;
}

Vec2 Label::_get_minimum_size() const {
    const FontRef f = font();
    if (!f || !f->valid()) return {};
    const float lh = f->line_height();
    const float one_line = std::ceil(lh);
    if (overrun_ != TextOverrun::NeverCut) {
        // Trimmed or clipped text asks for one line; its width may shrink to nothing (or "…").
        const float w = overrun_ == TextOverrun::Ellipsis && !autowrap_ ? f->string_width("\xE2\x80\xA6") : 0.0f;
        return {std::ceil(w), one_line};
    }
    // Measured at the width the label has now: a wrapped label's height follows its width.
    const std::vector<std::string> lines = wrapped_lines(size().x);
    float width = 0;
    if (!autowrap_)
        for (const std::string& l : lines) width = std::max(width, f->string_width(l));
    // n lines have n - 1 gaps: 3 lines of height 20 with spacing 4 ask for 3 * 20 + 2 * 4 = 68.
    const float n = static_cast<float>(std::max<std::size_t>(1, lines.size()));
    return {std::ceil(width), std::ceil(n * lh + (n - 1) * line_spacing_)};
}

void Label::_size_changed() {
    // Only a new width can change where the lines break.
    if (autowrap_ && size().x != laid_out_width_) {
        // Remembered first, so a later size change that alters just the height stops at the test
        // above.
        laid_out_width_ = size().x;
        if (overrun_ == TextOverrun::NeverCut) update_minimum_size();
    }
}

std::vector<std::string> Label::visible_lines() const {
    std::vector<std::string> lines = wrapped_lines(size().x);
    if (overrun_ != TextOverrun::Ellipsis || lines.empty()) return lines;
    const FontRef f = font();
    const float step = f->line_height() + line_spacing_;
    // Adding one spacing to the height makes n lines fill exactly n steps: at height 68, line
    // height 20 and spacing 4, 72.5 / 24 gives 3. The half pixel absorbs rounding, and one line is
    // kept however low the rect.
    const std::size_t fit =
        std::max<std::size_t>(1, static_cast<std::size_t>((size().y + line_spacing_ + 0.5f) / step));
    if (lines.size() > fit) {
        // The rest of the text runs on after the last line kept, and is cut there.
        std::string rest = lines[fit - 1];
        for (std::size_t i = fit; i < lines.size(); ++i) rest += " " + lines[i];
        lines.resize(fit);
        lines.back() = f->ellipsize(rest, size().x);
    }
    for (std::string& l : lines) l = f->ellipsize(l, size().x);
    return lines;
}

void Label::_draw(Canvas& canvas) {
    const FontRef f = font();
    if (!f || !f->valid() || text_.empty()) return;
    const std::vector<std::string> lines = visible_lines();
    const float lh = f->line_height();
    const float n = static_cast<float>(lines.size());
    const float block = n * lh + std::max(0.0f, n - 1) * line_spacing_;
    float y = 0;
    // Text taller than the rect gets a negative offset: a block of 68 in a height of 20 starts at
    // -24 when centred and at -48 when bottom aligned.
    if (v_align_ == VAlign::Center) y = std::floor((size().y - block) / 2);
    else if (v_align_ == VAlign::Bottom) y = size().y - block;
    for (const std::string& line : lines) {
        canvas.draw_string(*f, {0, y + f->ascent()}, line, style_, h_align_, size().x);
        y += lh + line_spacing_;
    }
}

}  // namespace mv
