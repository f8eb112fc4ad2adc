#pragma once

#include <string>
#include <vector>

#include "engine/gui/container.h"
#include "engine/gui/style_box.h"
#include "engine/gui/theme.h"

namespace mv {

// Pages (its child controls) under a row of captions; one page shows at a time. A page's caption
// is its node name unless set. The row of captions takes clicks; the frame may be left out.
class TabContainer : public Container {
public:
    explicit TabContainer(std::string name = "TabContainer");

    int tab_count() const { return static_cast<int>(pages().size()); }
    int current_tab() const { return current_; }
    // Emits tab_changed when the page changes.
    void set_current_tab(int index);
    Control* current_page() const;
    Control* page(int index) const;
    // Moves one page on (or back); with wrap the ends meet. False when it could not move.
    bool select_next(bool wrap = false);
    bool select_previous(bool wrap = false);

    std::string tab_title(int index) const;
    void set_tab_title(int index, std::string title);

    void set_caption_font_size(int size);
    void set_caption_font_path(std::string path);
    void set_caption_colors(Color selected, Color unselected, std::optional<Color> hovered = std::nullopt);
    void set_tab_styles(StyleBoxRef selected, StyleBoxRef unselected);
    // Null: no frame around the pages.
    void set_panel_style(StyleBoxRef style);
    void set_tab_separation(float s);

    // Caption rects in local coordinates, in page order.
    std::vector<Rect2> tab_rects() const;
    float bar_height() const;

    Signal<int> tab_changed;

    Vec2 _get_minimum_size() const override;
    void _draw(Canvas& canvas) override;
    void _gui_input(const InputEvent& e) override;
    void _theme_changed() override;
    void _mouse_exit() override { queue_redraw(); }

protected:
    void _sort_children() override;
    void _child_order_changed() override;

private:
    Vec2 last_minimum_;
    std::vector<Control*> pages() const;
    void show_current();
    FontRef caption_font() const { return resolve_font(*this, font_); }

    int current_ = 0;
    FontOverride font_;
    Color selected_color_{0.95f, 0.79f, 0.3f, 1};
    Color unselected_color_{0.94f, 0.93f, 0.88f, 1};
    std::optional<Color> hovered_color_;
    StyleBoxRef tab_selected_, tab_unselected_, panel_;
    float tab_separation_ = 4;
    int hovered_tab_ = -1;
};

}  // namespace mv
