#pragma once

#include <string>
#include <vector>

#include "engine/gui/control.h"
#include "engine/gui/theme.h"
#include "engine/render/canvas.h"

namespace mv {

enum class VAlign { Top, Center, Bottom };

// What a label does with text that does not fit its rect.
enum class TextOverrun {
    NeverCut,  // the minimum size grows to hold every line
    Ellipsis,  // whole lines that fit; the last one shown ends in "…"
    Clip,      // drawn as laid out, cut at the rect
};

// Text in a rect. With word wrap the lines break between words (inside a word only when the word
// alone is wider than the line) and, under NeverCut, the minimum height follows the width.
// Runs of spaces are kept as written.
class Label : public Control {
public:
    explicit Label(std::string text = {}, std::string name = "Label");

    const std::string& text() const { return text_; }
    void set_text(std::string text);

    void set_font(FontRef font);
    void set_font_path(std::string path);
    void set_font_size(int size);
    void set_font_weight(int weight);
    FontRef font() const { return resolve_font(*this, font_); }
    int font_size() const { return resolve_font_size(*this, font_); }

    Color font_color() const { return style_.color; }
    void set_font_color(Color c);
    void set_outline(int size, Color color);
    void set_shadow(Color color, Vec2 offset = {1, 1}, int outline_size = 0);
    const TextStyle& text_style() const { return style_; }

    float line_spacing() const { return line_spacing_; }
    void set_line_spacing(float spacing);
    bool autowrap() const { return autowrap_; }
    void set_autowrap(bool on);
    TextOverrun overrun() const { return overrun_; }
    void set_overrun(TextOverrun o);
    HAlign h_align() const { return h_align_; }
    void set_h_align(HAlign a);
    VAlign v_align() const { return v_align_; }
    void set_v_align(VAlign a);

    // The lines as they are drawn at the current size (after wrapping and trimming).
    std::vector<std::string> visible_lines() const;
    // Lines at `width` before any trimming.
    std::vector<std::string> wrapped_lines(float width) const;
    int line_count() const { return static_cast<int>(wrapped_lines(size().x).size()); }

    Vec2 _get_minimum_size() const override;
    void _draw(Canvas& canvas) override;
    void _size_changed() override;
    void _theme_changed() override { changed(); }

private:
    void changed();

    std::string text_;
    FontOverride font_;
    TextStyle style_;
    float line_spacing_ = 0;
    bool autowrap_ = false;
    TextOverrun overrun_ = TextOverrun::NeverCut;
    HAlign h_align_ = HAlign::Left;
    VAlign v_align_ = VAlign::Top;
    float laid_out_width_ = -1;
    // Measuring asks for the same lines many times per layout pass; the last answer is kept.
    mutable std::vector<std::string> cached_lines_;
    mutable float cached_width_ = -1;
    mutable FontRef cached_font_;
    mutable bool cache_valid_ = false;
};

}  // namespace mv
