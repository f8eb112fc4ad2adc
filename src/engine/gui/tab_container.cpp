/*
 * Shows one child page at a time below a row of captions. The page list and the caption rectangles
 * are worked out afresh on each use, so layout, drawing and hit testing agree without a cache to
 * keep valid. What lasts is the current index: clicks and the next and previous steps go through
 * set_current_tab, which updates page visibility and then emits the signal. Changes to children,
 * fonts or styles queue a new layout and redraw.
 */
#include "engine/gui/tab_container.h"

#include "engine/gui/container_minimum.h"

#include <cmath>

#include "engine/render/canvas.h"

namespace mv {

TabContainer::TabContainer(std::string name) : Container(std::move(name)) {
    set_mouse_filter(MouseFilter::Stop);
    auto tab = [](Color fill) {
        // The margins make each tab 24 wider and 8 taller than its text. The panel below has no
        // border or margin, so pages fill its whole area.
        auto s = make_flat_style(fill, {}, 0, 3);
        s->set_content_margin(Side::Left, 12);
        s->set_content_margin(Side::Right, 12);
        s->set_content_margin(Side::Top, 4);
        s->set_content_margin(Side::Bottom, 4);
        return s;
    };
    tab_selected_ = tab({0.2f, 0.22f, 0.25f, 1});
    tab_unselected_ = tab({0.12f, 0.13f, 0.15f, 1});
    panel_ = make_flat_style({0.2f, 0.22f, 0.25f, 1}, {}, 0, 0);
}

std::vector<Control*> TabContainer::pages() const {
    // Hidden pages are still pages: this container hides them itself.
    std::vector<Control*> out;
    // Children that aren't controls, and top-level ones, get no tab, so a page index can differ
    // from the child index.
    for (const auto& c : children())
        if (auto* control = dynamic_cast<Control*>(c.get()); control && !control->is_top_level()) out.push_back(control);
    return out;
}

Control* TabContainer::page(int index) const {
    const auto p = pages();
    // Out of range gives null, which is also what current_page returns when there are no pages and
    // current_ is 0.
    return index >= 0 && index < static_cast<int>(p.size()) ? p[static_cast<std::size_t>(index)] : nullptr;
}

Control* TabContainer::current_page() const { return page(current_); }

void TabContainer::show_current() {
    const auto p = pages();
    for (std::size_t i = 0; i < p.size(); ++i) p[i]->set_visible(static_cast<int>(i) == current_);
    queue_sort();
    queue_redraw();
}

void TabContainer::_child_order_changed() {
    Container::_child_order_changed();
    const int n = tab_count();
    // Keeps the index in range: with the last of 3 pages current, removing one moves current_ from
    // 2 to 1; with no pages left it is 0.
    if (current_ >= n) current_ = std::max(0, n - 1);
    show_current();
    update_minimum_size();
}

void TabContainer::set_current_tab(int index) {
    // Selecting the current tab again does nothing, so listeners hear only real changes.
    if (index < 0 || index >= tab_count() || index == current_) return;
    current_ = index;
    show_current();
    // Emitted last, so a handler already sees the new index and page visibility.
    tab_changed.emit(index);
}

bool TabContainer::select_next(bool wrap) {
    const int n = tab_count();
    // A single page can't move even with wrap, since it would land on itself.
    if (n < 2) return false;
    if (current_ + 1 < n) set_current_tab(current_ + 1);
    else if (wrap) set_current_tab(0);
    else return false;
    return true;
}

bool TabContainer::select_previous(bool wrap) {
    const int n = tab_count();
    if (n < 2) return false;
    if (current_ > 0) set_current_tab(current_ - 1);
    else if (wrap) set_current_tab(n - 1);
    else return false;
    return true;
}

std::string TabContainer::tab_title(int index) const {
    const Control* p = page(index);
    if (!p) return {};
    // The title is stored on the page itself, so it follows the page when the order changes. A
    // value that isn't text falls back to the node name.
    const Value& t = p->get_meta("tab_title");
    return t.is_text() ? t.as_text() : p->name();
}

void TabContainer::set_tab_title(int index, std::string title) {
    if (Control* p = page(index)) p->set_meta("tab_title", Value(std::move(title)));
    update_minimum_size();
    queue_redraw();
}

void TabContainer::set_caption_font_size(int size) {
    font_.size = size;
    _theme_changed();
}
void TabContainer::set_caption_font_path(std::string path) {
    font_.path = std::move(path);
    _theme_changed();
}
void TabContainer::set_caption_colors(Color selected, Color unselected, std::optional<Color> hovered) {
    selected_color_ = selected;
    unselected_color_ = unselected;
    hovered_color_ = hovered;
    // Colours don't affect sizes, so a redraw is enough here.
    queue_redraw();
}
void TabContainer::set_tab_styles(StyleBoxRef selected, StyleBoxRef unselected) {
    tab_selected_ = std::move(selected);
    tab_unselected_ = std::move(unselected);
    _theme_changed();
}
void TabContainer::set_panel_style(StyleBoxRef style) {
    panel_ = std::move(style);
    _theme_changed();
}
void TabContainer::set_tab_separation(float s) {
    tab_separation_ = s;
    queue_redraw();
}

// Also called by the font and style setters, because either can change the bar height and with it
// the minimum size and the page area.
void TabContainer::_theme_changed() {
    update_minimum_size();
    queue_sort();
    queue_redraw();
}

float TabContainer::bar_height() const {
    const FontRef f = caption_font();
    const float text = f && f->valid() ? std::ceil(f->line_height()) : 0;
    float margins = 0;
    // Takes the taller of both styles, so the bar keeps its height whichever tab is selected. A
    // line height of 15.2 with margins of 8 gives 16 + 8 = 24.
    for (const StyleBoxRef& s : {tab_selected_, tab_unselected_})
        if (s) margins = std::max(margins, s->minimum_size().y);
    return text + margins;
}

std::vector<Rect2> TabContainer::tab_rects() const {
    std::vector<Rect2> out;
    const FontRef f = caption_font();
    float x = 0;
    const float h = bar_height();
    for (int i = 0; i < tab_count(); ++i) {
        const StyleBoxRef& s = i == current_ ? tab_selected_ : tab_unselected_;
        // With side margins of 24 and a gap of 4, texts 40 and 30 wide give tabs at 0 to 64 and 68
        // to 122.
        const float w = (f && f->valid() ? std::ceil(f->string_width(tab_title(i))) : 0) + (s ? s->minimum_size().x : 0);
        out.push_back({x, 0, w, h});
        x += w + tab_separation_;
    }
    return out;
}

Vec2 TabContainer::_get_minimum_size() const {
    Vec2 m;
    // Hidden pages count too, so switching tabs doesn't change the minimum size.
    for (Control* p : pages()) m = m.max(p->combined_minimum_size());
    if (panel_) m += panel_->minimum_size();
    const std::vector<Rect2> tabs = tab_rects();
    // Compared after the panel's margins are added, because the row lies outside the panel. The
    // last tab's end leaves out the trailing gap.
    if (!tabs.empty()) m.x = std::max(m.x, tabs.back().end().x);
    m.y += bar_height();
    return m;
}

void TabContainer::_sort_children() {
    refresh_minimum(*this, last_minimum_);
    const float top = bar_height();
    // Must match the panel rectangle in _draw, or pages and frame drift apart.
    Rect2 r{0, top, size().x, std::max(0.0f, size().y - top)};
    if (panel_) r = panel_->content_rect(r);
    // Hidden pages are laid out too, so their minimum sizes are right before they show.
    for (Control* p : pages()) fit_child_in_rect(*p, r);
}

void TabContainer::_draw(Canvas& canvas) {
    const float top = bar_height();
    if (panel_) panel_->draw(canvas, {0, top, size().x, std::max(0.0f, size().y - top)});
    const FontRef f = caption_font();
    const std::vector<Rect2> rects = tab_rects();
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        const bool selected = i == current_;
        const StyleBoxRef& s = selected ? tab_selected_ : tab_unselected_;
        if (s) s->draw(canvas, rects[static_cast<std::size_t>(i)]);
        // Without a usable font the tab boxes are still drawn, just without captions.
        if (!f || !f->valid()) continue;
        const Rect2 content = s ? s->content_rect(rects[static_cast<std::size_t>(i)]) : rects[static_cast<std::size_t>(i)];
        TextStyle style;
        // Selection wins over hover, and hover has an effect only when a hover colour was set.
        style.color = selected ? selected_color_ : (i == hovered_tab_ && hovered_color_) ? *hovered_color_ : unselected_color_;
        // Centres the line in the content and steps down to the baseline: content at 4, height 16,
        // line height 14 and ascent 11 give 4 + 1 + 11 = 16.
        const float baseline = content.position.y + std::floor((content.size.y - f->line_height()) / 2) + f->ascent();
        canvas.draw_string(*f, {content.position.x, baseline}, tab_title(i), style, HAlign::Center, content.size.x);
    }
}

void TabContainer::_gui_input(const InputEvent& e) {
    if (!e.is_mouse()) return;
    const std::vector<Rect2> rects = tab_rects();
    int under = -1;
    for (int i = 0; i < static_cast<int>(rects.size()); ++i)
        if (rects[static_cast<std::size_t>(i)].has_point(e.position)) under = i;
    // Redraws only when the pointer crosses to another tab, not on every mouse move.
    if (under != hovered_tab_) {
        hovered_tab_ = under;
        queue_redraw();
    }
    if (e.type == InputEvent::Type::MouseButton && e.button == MouseButton::Left && e.pressed && under >= 0) {
        set_current_tab(under);
        // A press on the current tab is accepted too, though it changes nothing; presses outside
        // the tabs are left unaccepted.
        accept_event();
    }
}

}  // namespace mv
