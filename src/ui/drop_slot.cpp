/*
 * Handles drops on a board cell and draws its socket, empty-cell marks and focus marks. A drop is
 * checked with the validator and then passed to the receiver together with the cell's index. The
 * cell paints itself only without integrated art, so the focus dots live in a child that is made
 * on entering the tree and draws in both cases. Focus and size changes therefore have to ask that
 * child for a redraw too.
 */
#include "ui/drop_slot.h"

#include <array>
#include <cstdio>

#include "engine/render/canvas.h"
#include "engine/text/font.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {
namespace {

// Draws the four focus dots at the corners of the cell's landing area.
class FocusMark : public mv::Control {
public:
    explicit FocusMark(DropSlot& slot) : mv::Control("FocusMark"), slot_(slot) {
        set_mouse_filter(mv::MouseFilter::Ignore);
    }
    void _draw(mv::Canvas& canvas) override {
        if (!slot_.has_focus())
            return;
        const mv::Rect2 r = slot_.landing_bounds().grow(-3);
        for (mv::Vec2 corner : {r.position, mv::Vec2{r.end().x, r.position.y}, r.end(),
                                mv::Vec2{r.position.x, r.end().y}})
            canvas.draw_circle(corner, 3, MirreVantleUI::IVORY);
    }

private:
    DropSlot& slot_;
};

}  // namespace

DropSlot::DropSlot() : mv::BaseButton("DropSlot") {}

mv::Rect2 DropSlot::landing_bounds() const {
    // An empty landing_rect falls back to the whole cell, so the focus dots keep a usable area
    // even when no rectangle was given.
    if (integrated_art && landing_rect.has_area())
        return landing_rect;
    return {{0, 0}, size()};
}

bool DropSlot::_can_drop_data(mv::Vec2, const mv::Value& data) {
    // Without a validator the cell refuses the drop.
    return drop_validator && drop_validator(data, cell_index);
}

void DropSlot::_drop_data(mv::Vec2 local, const mv::Value& data) {
    // The payload is checked again at the moment of dropping, since the board may have changed
    // after the hover check.
    if (!_can_drop_data(local, data) || !drop_receiver)
        return;
    // The receiver rebuilds the board, which frees this cell: keep what the call needs.
    Receiver receiver = drop_receiver;
    // The local copy keeps the callable alive while it runs; nothing after this call may touch a
    // member.
    receiver(data, cell_index);
}

void DropSlot::_enter_tree() {
    mv::BaseButton::_enter_tree();
    // Entering the tree again finds the existing mark, so a second one is not added.
    if (!_focus_mark) {
        auto mark = std::make_unique<FocusMark>(*this);
        mark->set_z_index(1);
        mark->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        _focus_mark = add_child(std::move(mark));
    }
    queue_redraw();
}

void DropSlot::_size_changed() {
    queue_redraw();
    if (_focus_mark)
        _focus_mark->queue_redraw();
}
void DropSlot::_mouse_enter() {
    queue_redraw();
}
void DropSlot::_mouse_exit() {
    queue_redraw();
}
void DropSlot::_focus_enter() {
    queue_redraw();
    if (_focus_mark)
        _focus_mark->queue_redraw();
}
void DropSlot::_focus_exit() {
    mv::BaseButton::_focus_exit();
    if (_focus_mark)
        _focus_mark->queue_redraw();
}

void DropSlot::_draw(mv::Canvas& canvas) {
    if (integrated_art)
        return;
    const mv::Vec2 s = size();
    // Inset by one pixel, so a 100 by 140 cell gets a socket of 98 by 138.
    const mv::Rect2 rect{{1, 1}, s - mv::Vec2{2, 2}};
    mv::FlatBox ground;
    ground.fill = mv::Color::hex_rgb(0x12140f);
    ground.border = mv::Color::hex_rgb(0x251c11);
    ground.set_radius(2);
    ground.set_border_width(3);
    ground.corner_detail = 1;
    // Stands 4 px lower than the socket, as its shadowed base.
    canvas.draw_flat_box({{1, 5}, s - mv::Vec2{2, 2}}, ground);
    // Loaded when first drawn: slots over a board whose art has the sockets never decode it.
    if (!_socket)
        _socket = mv::load_texture(SOCKET_ART);
    // The dark base is already drawn, so a texture that fails to load still leaves a visible cell.
    if (_socket)
        canvas.draw_texture_rect_region(_socket, rect, SOCKET_REGION);
    const mv::Color edge = edge_colour();
    if (!occupied) {
        const mv::Vec2 c = s * 0.5f;
        // The first point is repeated at the end to close the diamond.
        const std::array<mv::Vec2, 5> diamond = {c + mv::Vec2{0, -9}, c + mv::Vec2{9, 0},
                                                 c + mv::Vec2{0, 9}, c + mv::Vec2{-9, 0},
                                                 c + mv::Vec2{0, -9}};
        canvas.draw_polyline(diamond, edge.with_alpha(0.7f), 1.0f);
        const mv::FontRef font = mv::Font::load(MirreVantleUI::UI_FONT, 11);
        if (font && font->valid()) {
            char number[16];
            // Cell 0 reads "01" and cell 8 reads "09".
            std::snprintf(number, sizeof number, "%02d", cell_index + 1);
            mv::TextStyle style;
            style.color = edge.with_alpha(0.9f);
            canvas.draw_string(*font, {0, s.y * 0.73f}, number, style, mv::HAlign::Center, s.x);
        }
    }
    // Keyboard focus shows the outline on its own, while hovering shows it only on an available
    // cell.
    if (has_focus() || (is_hovered() && available)) {
        canvas.draw_rect(rect.grow(-2), MirreVantleUI::IVORY, false, 1.5f);
    }
}

}  // namespace mirre
