#pragma once

#include <string>

#include "engine/gui/control.h"
#include "engine/gui/style_box.h"
#include "engine/gui/theme.h"
#include "engine/render/texture.h"

namespace mv {

// A one-line text field. Typed text comes from the platform's text input (switched on while the
// field has the focus); caret, selection with Shift or the pointer, clipboard with Ctrl+C/X/V,
// Ctrl+A. Lengths count code points. Control characters never enter the text. text_changed
// tells of the player's edits only; set_text is silent.
class LineEdit : public Control {
public:
    explicit LineEdit(std::string name = "LineEdit");
    ~LineEdit() override;

    std::string text() const;
    // Cut to max_length and cleaned like typed text; the caret goes to the end. Emits nothing.
    void set_text(std::string_view text);
    std::size_t length() const { return text_.size(); }  // code points
    const std::string& placeholder() const { return placeholder_; }
    void set_placeholder(std::string text);
    // 0: no limit.
    void set_max_length(std::size_t code_points);
    std::size_t max_length() const { return max_length_; }
    bool is_editable() const { return editable_; }
    void set_editable(bool on);

    // Caret and selection as code-point indexes.
    std::size_t caret() const { return caret_; }
    void set_caret(std::size_t index);
    bool has_selection() const { return anchor_ >= 0 && static_cast<std::size_t>(anchor_) != caret_; }
    std::string selected_text() const;
    void select(std::size_t from, std::size_t to);
    void select_all();
    void deselect() { anchor_ = -1; }

    void set_right_icon(TextureRef icon);
    // Focus style replaces the normal one while focused; null draws nothing.
    void set_style(StyleBoxRef normal, StyleBoxRef focus);
    void set_font(FontRef font);
    void set_font_path(std::string path);
    void set_font_size(int size);
    FontRef font() const { return resolve_font(*this, font_); }
    Color font_color{0.94f, 0.93f, 0.88f, 1};
    Color placeholder_color{0.94f, 0.93f, 0.88f, 0.45f};
    Color selection_color{0.3f, 0.55f, 0.8f, 0.5f};
    Color caret_color{0.95f, 0.95f, 0.95f, 1};

    Signal<const std::string&> text_changed;    // the player's edits
    Signal<const std::string&> text_submitted;  // Enter

    Vec2 _get_minimum_size() const override;
    void _draw(Canvas& canvas) override;
    void _gui_input(const InputEvent& e) override;
    void _focus_enter() override;
    void _focus_exit() override;
    void _theme_changed() override;
    void _size_changed() override;

private:
    static std::u32string clean(std::u32string_view in);
    void insert(std::u32string_view typed);
    bool erase_selection();
    void edited();
    void copy_selection() const;
    void move_caret(std::size_t to, bool extend);
    std::size_t index_at(float local_x) const;
    float x_of(std::size_t index) const;
    Rect2 text_rect() const;
    const StyleBoxRef& current_style() const;
    void keep_caret_visible();
    void set_text_input(bool on) const;

    std::u32string text_;
    std::string placeholder_;
    std::size_t max_length_ = 0;
    std::size_t caret_ = 0;
    long anchor_ = -1;  // selection's other end; -1: none
    float scroll_x_ = 0;
    bool editable_ = true;
    bool selecting_ = false;
    TextureRef icon_;
    StyleBoxRef normal_, focus_;
    FontOverride font_;
};

}  // namespace mv
