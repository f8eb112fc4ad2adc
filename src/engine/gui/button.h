#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/gui/base_button.h"
#include "engine/gui/style_box.h"
#include "engine/gui/theme.h"
#include "engine/render/canvas.h"

namespace mv {

enum class ButtonStyle { Normal = 0, Hover, Pressed, Focus, Disabled };

// A button with a caption. Each state has its own style box (null: nothing drawn) and caption
// colour; the focus style is drawn over the state's own while the button has the focus.
class Button : public BaseButton {
public:
    explicit Button(std::string text = {}, std::string name = "Button");

    const std::string& text() const { return text_; }
    void set_text(std::string text);

    void set_style(ButtonStyle which, StyleBoxRef style);
    const StyleBoxRef& style(ButtonStyle which) const { return styles_[index(which)]; }
    // The style drawn for the current state (before the focus overlay).
    const StyleBoxRef& current_style() const;

    // A state without its own colour uses the normal one.
    void set_font_color(ButtonStyle which, Color c);
    Color font_color(ButtonStyle which) const;
    Color current_font_color() const;

    void set_font(FontRef font);
    void set_font_path(std::string path);
    void set_font_size(int size);
    void set_font_weight(int weight);
    FontRef font() const { return resolve_font(*this, font_); }
    void set_text_outline(int size, Color color);
    void set_h_align(HAlign a);
    HAlign h_align() const { return h_align_; }

    Vec2 _get_minimum_size() const override;
    void _draw(Canvas& canvas) override;
    void _theme_changed() override;

protected:
    // Room the caption leaves for what a subclass draws beside it.
    virtual float extra_width() const { return 0; }

private:
    static std::size_t index(ButtonStyle s) { return static_cast<std::size_t>(s); }
    std::string text_;
    std::array<StyleBoxRef, 5> styles_;
    std::array<std::optional<Color>, 5> colors_;
    FontOverride font_;
    TextStyle text_style_;
    HAlign h_align_ = HAlign::Center;
};

}  // namespace mv
