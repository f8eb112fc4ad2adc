/*
 * The button keeps the entries and the chosen index, while the open list is a separate control on
 * an overlay layer. A press toggles the list; opening it creates the popup, hands over the
 * selection as its highlight, lays it out and gives it the focus. Input then arrives at the popup,
 * which calls back into choose(), and that closes the list, takes the focus back and emits
 * item_selected if the index changed. The two know each other through weak references, so either
 * may go first.
 */
#include "engine/gui/option_button.h"

#include <cmath>

#include "engine/gui/gui_system.h"
#include "engine/gui/overlay_layer.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"

namespace mv {

namespace {
constexpr std::string_view kPopupLayer = "PopupLayer";
constexpr float kRowPadding = 8;
}  // namespace

OptionButton::OptionButton(std::string name) : Button({}, std::move(name)) {
    set_h_align(HAlign::Left);
    auto panel = make_flat_style({0.1f, 0.11f, 0.13f, 0.98f}, {0.4f, 0.42f, 0.45f, 1}, 1, 3);
    panel->set_content_margin_all(4);
    popup_style = panel;
    item_hover_style = make_flat_style({0.26f, 0.3f, 0.34f, 1}, {}, 0, 2);
}

// An open list outlives its button only until its next frame (it checks its owner then).
OptionButton::~OptionButton() = default;

void OptionButton::add_item(std::string text, int id) {
    // The entry is built before it goes in, so size() is still its own index: the third entry
    // added without an id gets 2.
    items_.push_back({std::move(text), id < 0 ? static_cast<int>(items_.size()) : id});
    // The first entry of an empty list becomes the selection, silently, so the button has a text
    // to show.
    if (selected_ < 0) select(0);
    update_minimum_size();
}

void OptionButton::clear() {
    close_popup();
    items_.clear();
    selected_ = -1;
    set_text({});
}

const std::string& OptionButton::item_text(int index) const {
    // Static, because the function returns a reference and the empty string must outlive the call.
    static const std::string none;
    return index >= 0 && index < item_count() ? items_[static_cast<std::size_t>(index)].text : none;
}

int OptionButton::item_id(int index) const {
    return index >= 0 && index < item_count() ? items_[static_cast<std::size_t>(index)].id : -1;
}

int OptionButton::index_of_id(int id) const {
    for (int i = 0; i < item_count(); ++i)
        if (items_[static_cast<std::size_t>(i)].id == id) return i;
    return -1;
}

void OptionButton::select(int index) {
    // -1 is let through and clears the selection: item_text(-1) is empty, so the button's text
    // goes as well.
    if (index < -1 || index >= item_count()) return;
    selected_ = index;
    set_text(item_text(index));
}

void OptionButton::choose(int index) {
    // The list is closed and the focus taken back before the signal goes out, so a handler that
    // moves the focus or opens the list again is not undone here.
    close_popup();
    grab_focus();
    if (index < 0 || index >= item_count()) return;
    const bool changed = index != selected_;
    select(index);
    if (changed) item_selected.emit(index);
}

DropDownPopup* OptionButton::popup() const { return popup_.get(); }
bool OptionButton::is_popup_open() const { return popup_.get() != nullptr; }

void OptionButton::_pressed() {
    if (is_popup_open()) close_popup();
    else open_popup();
}

void OptionButton::open_popup() {
    SceneTree* t = tree();
    if (!t || items_.empty() || is_popup_open()) return;
    CanvasLayer* layer = overlay_layer(*t, kPopupLayer, POPUP_LAYER_LEVEL);
    if (!layer) return;
    DropDownPopup* p = layer->add_child(std::make_unique<DropDownPopup>(*this));
    popup_ = WeakRef<DropDownPopup>(p);
    p->highlighted_ = selected_;
    // layout_list() reads the canvas size from the tree and gives up without one, so it must
    // follow add_child().
    p->layout_list();
    p->grab_focus();
}

void OptionButton::close_popup() {
    DropDownPopup* p = popup_.get();
    popup_.reset();
    // Queued rather than deleted, because the call can come from the popup's own _gui_input(),
    // which still goes on to accept the event. With popup_ already reset, is_popup_open() is false
    // at once.
    if (p) p->queue_free();
}

void OptionButton::_exit_tree() {
    // The popup hangs from the overlay layer, not from this button, so it would not leave the tree
    // along with it.
    close_popup();
    Button::_exit_tree();
}

void OptionButton::_draw(Canvas& canvas) {
    Button::_draw(canvas);
    // The drop-down arrow at the right edge.
    const float cx = size().x - 14, cy = std::floor(size().y / 2);
    const Vec2 tri[] = {{cx - 5, cy - 2}, {cx + 5, cy - 2}, {cx, cy + 4}};
    canvas.draw_colored_polygon(tri, current_font_color());
}

DropDownPopup::DropDownPopup(OptionButton& owner) : Control("DropDownPopup"), owner_(&owner) {
    set_focus_mode(FocusMode::All);
    set_mouse_filter(MouseFilter::Stop);
    set_process(true);
}

void DropDownPopup::_process(double) {
    if (!owner_) queue_free();
}

// Without an owner the screen-wide catcher lets the pointer through, even before _process() has
// queued it for freeing.
bool DropDownPopup::_has_point(Vec2 local) const { return owner_ && Control::_has_point(local); }

float DropDownPopup::row_height() const {
    const OptionButton* o = owner_.get();
    const FontRef f = o ? o->font() : nullptr;
    // Without a usable font a row is still 16 + 8 = 24 high and can be hit.
    return (f && f->valid() ? std::ceil(f->line_height()) : 16) + kRowPadding;
}

void DropDownPopup::layout_list() {
    OptionButton* o = owner_.get();
    SceneTree* t = tree();
    if (!o || !t) return;
    const Vec2 canvas = t->canvas_size();
    place_at({{}, canvas});
    const Rect2 anchor = o->global_rect();
    const StyleBoxRef& panel = o->popup_style;
    const Vec2 pad = panel ? panel->minimum_size() : Vec2{};
    float width = anchor.size.x;
    const FontRef f = o->font();
    // Widens the list to its longest entry: a text 100 wide with a pad.x of 8 needs 100 + 8 + 16 =
    // 124. The button's width is the least.
    for (int i = 0; i < o->item_count(); ++i)
        if (f) width = std::max(width, std::ceil(f->string_width(o->item_text(i))) + pad.x + 2 * kRowPadding);
    const float height = row_height() * static_cast<float>(o->item_count()) + pad.y;
    float y = anchor.end().y;
    // Opens upwards when there is no room below.
    if (y + height > canvas.y && anchor.position.y - height >= 0) y = anchor.position.y - height;
    // Moved left when it would stick out: a list 200 wide under a button at 700 on a canvas of 800
    // starts at 600. The inner max keeps the clamp's bounds in order when the list is wider than
    // the canvas.
    const float x = std::clamp(anchor.position.x, 0.0f, std::max(0.0f, canvas.x - width));
    list_ = {x, y, width, height};
    queue_redraw();
}

Rect2 DropDownPopup::item_rect(int index) const {
    const OptionButton* o = owner_.get();
    const StyleBoxRef panel = o ? o->popup_style : nullptr;
    const Rect2 inner = panel ? panel->content_rect(list_) : list_;
    return {inner.position.x, inner.position.y + row_height() * static_cast<float>(index), inner.size.x, row_height()};
}

int DropDownPopup::item_at(Vec2 p) const {
    const OptionButton* o = owner_.get();
    if (!o) return -1;
    for (int i = 0; i < o->item_count(); ++i)
        if (item_rect(i).has_point(p)) return i;
    return -1;
}

void DropDownPopup::_draw(Canvas& canvas) {
    OptionButton* o = owner_.get();
    if (!o) return;
    if (o->popup_style) o->popup_style->draw(canvas, list_);
    const FontRef f = o->font();
    for (int i = 0; i < o->item_count(); ++i) {
        const Rect2 r = item_rect(i);
        if (i == highlighted_ && o->item_hover_style) o->item_hover_style->draw(canvas, r);
        if (!f || !f->valid()) continue;
        TextStyle style;
        style.color = i == o->selected() ? o->font_color(ButtonStyle::Pressed) : o->font_color(ButtonStyle::Normal);
        // Centres the line in the row, then goes down to the baseline: a row of 28 with a line
        // height of 20 and an ascent of 15 gives 4 + 15 = 19.
        const float baseline = r.position.y + std::floor((r.size.y - f->line_height()) / 2) + f->ascent();
        canvas.draw_string(*f, {r.position.x + kRowPadding, baseline}, o->item_text(i), style);
    }
}

void DropDownPopup::_gui_input(const InputEvent& e) {
    OptionButton* o = owner_.get();
    if (!o) {
        queue_free();
        return;
    }
    if (e.type == InputEvent::Type::MouseMotion) {
        const int at = item_at(e.position);
        if (at >= 0 && at != highlighted_) {
            highlighted_ = at;
            queue_redraw();
        }
        accept_event();
        return;
    }
    if (e.type == InputEvent::Type::MouseButton && e.button == MouseButton::Left) {
        // A press inside the list does nothing yet; the entry under the pointer at the release is
        // the one chosen, so the player can still slide to another.
        if (!e.pressed) {
            const int at = item_at(e.position);
            if (at >= 0) o->choose(at);
        } else if (!list_.has_point(e.position)) {
            o->close_popup();  // a press outside closes the list without choosing
        }
        accept_event();
        return;
    }
    if (e.type == InputEvent::Type::MouseButton) {
        accept_event();
        return;
    }
    if (e.type != InputEvent::Type::Key && e.type != InputEvent::Type::Action) return;
    if (!e.pressed) {
        accept_event();
        return;
    }
    const int n = o->item_count();
    if (e.is_action("ui_down")) {
        // The highlight stops at both ends instead of wrapping. From -1, down and up both lead to
        // entry 0.
        highlighted_ = std::min(n - 1, highlighted_ + 1);
        queue_redraw();
    } else if (e.is_action("ui_up")) {
        highlighted_ = std::max(0, highlighted_ - 1);
        queue_redraw();
    } else if (e.is_action("ui_accept") && !e.echo) {
        // Reached by a fresh press only: the repeats of a key still held from opening the list
        // would otherwise choose at once.
        o->choose(highlighted_);
    } else if (e.is_action("ui_cancel")) {
        WeakRef<OptionButton> keep(o);
        o->close_popup();
        if (keep) keep->grab_focus();
    }
    // The open list takes every key: Tab must not walk away from it.
    accept_event();
}

}  // namespace mv
