// The duel screen's hooks: the points where its other modules (backdrop, layouts, drag and
// keyboard input, inspection and dialogs, result, tutorial) join the match loop. Each body here
// is the plainest behaviour that keeps a match playable by mouse; a module that takes a hook
// over replaces that body (and only that body) with a call into its own file.

#include <algorithm>

#include "audio/audio_manager.h"
#include "core/prenna_zaro_rules.h"
#include "engine/gui/button.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/scene_tree.h"
#include "ui/drop_slot.h"
#include "ui/duel_screen.h"
#include "ui/mirre_card.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {

namespace UI = MirreVantleUI;

// ---------------------------------------------------------------- backdrop

std::unique_ptr<mv::Node> DuelScreen::_make_backdrop(int /*map_id*/) {
    auto ground = std::make_unique<mv::ColorRect>(mv::Color::hex_rgb(0x061519), "LivingForest");
    ground->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    ground->set_mouse_filter(mv::MouseFilter::Ignore);
    return ground;
}

// ---------------------------------------------------------------- layout

namespace {

void place(mv::Control* c, mv::Rect2 r) {
    if (c)
        c->place_at(r);
}

}  // namespace

void DuelScreen::_layout_pass() {
    const mv::Vec2 view = tree() ? tree()->canvas_size() : size();
    const float w = std::max(1.0f, view.x), h = std::max(1.0f, view.y);
    const bool portrait = h > w;
    constexpr float gap = 8.0f;
    constexpr float header_h = 56.0f;
    constexpr float band_h = 92.0f;

    if (auto* header = find_child_as<mv::Control>("MatchHeader")) {
        place(header, {0, 0, w, header_h});
        place(header->find_child_as<mv::Control>("Title"), {16, 8, std::max(0.0f, w * 0.5f), 40});
        auto* restart = header->find_child_as<mv::Control>("NewButton");
        auto* menu = header->find_child_as<mv::Control>("MenuButton");
        float x = w - 16;
        for (mv::Control* b : {restart, menu}) {
            if (!b)
                continue;
            const mv::Vec2 m = b->combined_minimum_size();
            x -= m.x;
            place(b, {x, 8, m.x, m.y});
            x -= gap;
        }
    }
    place(find_child_as<mv::Control>("ScoreStrip"), {0, header_h, w, 28});
    place(find_child_as<mv::Control>("TurnInstruction"), {0, h - band_h, w, 32});
    place(find_child_as<mv::Control>("StatusMessage"), {96, h - band_h + 34, w - 192, 52});
    place(find_child_as<mv::Control>("OpponentHandCount"), {12, h - band_h + 20, 72, 56});
    place(find_child_as<mv::Control>("HumanHandCount"), {w - 84, h - band_h + 20, 72, 56});
    if (auto* inspect = find_child_as<mv::Control>("InspectButton")) {
        const mv::Vec2 m = inspect->combined_minimum_size();
        place(inspect, {w - 16 - m.x, header_h + 32, m.x, m.y});
    }
    if (auto* zoom = find_child_as<mv::Control>("BoardZoomButton")) {
        zoom->set_visible(w < 600 && portrait);
        const mv::Vec2 m = zoom->combined_minimum_size();
        place(zoom, {16, header_h + 32, m.x, m.y});
    }
    if (auto* hint = find_child_as<mv::Control>("HandScrollHint"))
        hint->hide();

    const float top = header_h + 32 + 48;
    const float bottom = h - band_h - 8;
    const float area_h = std::max(0.0f, bottom - top);
    const float column_w = portrait ? w : std::max(0.0f, w * 0.17f);
    const float board_w = portrait ? w - 24 : std::max(0.0f, w - 2 * column_w - 24);
    float board_area_h = portrait ? area_h * 0.56f : area_h;

    float cell_h =
        std::min((board_area_h - 2 * gap) / 3, (board_w - 2 * gap) / 3 * CARD_HEIGHT_RATIO);
    cell_h = std::max(0.0f, cell_h);
    const float cell_w = cell_h / CARD_HEIGHT_RATIO;
    const mv::Vec2 grid_size{3 * cell_w + 2 * gap, 3 * cell_h + 2 * gap};
    const float board_top = portrait ? top + area_h * 0.22f : top + (area_h - grid_size.y) * 0.5f;
    if (auto* grid = find_child_as<mv::Control>("BoardGrid"))
        place(grid, {(w - grid_size.x) * 0.5f, board_top, grid_size.x, grid_size.y});
    for (DropSlot* cell : board_buttons) {
        const int i = cell->cell_index;
        place(cell, {static_cast<float>(i % 3) * (cell_w + gap),
                     static_cast<float>(i / 3) * (cell_h + gap), cell_w, cell_h});
        if (auto* face = cell->find_child_as<MirreCard>("Portrait", false))
            place(face, {4, 4, std::max(0.0f, cell_w - 8), std::max(0.0f, cell_h - 8)});
    }

    // Hands: columns beside the board, or rows above and below it on a tall screen.
    auto lay_hand = [&](mv::Control* hand, const std::vector<mv::Control*>& cards, bool rival) {
        if (!hand)
            return;
        const std::size_t n = std::max<std::size_t>(cards.size(), 1);
        float card_w, card_h, step;
        mv::Rect2 box;
        if (portrait) {
            const float row_h = std::max(0.0f, area_h * 0.2f);
            card_h = row_h;
            card_w = card_h / CARD_HEIGHT_RATIO;
            step = std::min(card_w + 6, (w - 24 - card_w) / std::max<float>(1.0f, n - 1.0f));
            const float span = card_w + step * static_cast<float>(n - 1);
            const float y = rival ? top : top + area_h - row_h;
            box = {(w - span) * 0.5f, y, span, row_h};
        } else {
            card_w = std::min(column_w - 16, cell_w);
            card_h = card_w * CARD_HEIGHT_RATIO;
            step = std::min(card_h + 6, (area_h - card_h) / std::max<float>(1.0f, n - 1.0f));
            const float span = card_h + step * static_cast<float>(n - 1);
            const float x = rival ? (column_w - card_w) * 0.5f + 8
                                  : w - column_w + (column_w - card_w) * 0.5f - 8;
            box = {x, top + std::max(0.0f, (area_h - span) * 0.5f), card_w, span};
        }
        place(hand, box);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const float at = step * static_cast<float>(i);
            place(cards[i],
                  portrait ? mv::Rect2{at, 0, card_w, card_h} : mv::Rect2{0, at, card_w, card_h});
        }
    };
    std::vector<mv::Control*> human(hand_buttons.begin(), hand_buttons.end());
    std::vector<mv::Control*> rival(_opponent_back_controls.begin(), _opponent_back_controls.end());
    lay_hand(find_child_as<mv::Control>("HumanHand"), human, false);
    lay_hand(find_child_as<mv::Control>("OpponentHand"), rival, true);
}

void DuelScreen::_on_viewport_resized() {
    // The entrance's moves aim at places taken before the resize: end them, then lay out anew.
    _cancel_gesture();
    _finish_entrance_tweens();
    _layout_pass();
}

void DuelScreen::_toggle_board_zoom() {
    // Under the opening throw the view is not to be rebuilt by a zoom.
    if (_busy || _presentation_pending || game.phase == "complete" || opening_panel_open())
        return;
    _cancel_gesture();
    _board_zoom = !_board_zoom;
    _render_game("zoom");
}

void DuelScreen::_remember_hand_positions() {}

void DuelScreen::_animate_hand_reflow(std::int64_t /*generation*/) {}

// ---------------------------------------------------------------- inspection and dialogs

void DuelScreen::_show_card_actions(const std::string& card_id, int cell, std::int64_t generation) {
    if (generation != _presentation_generation || game.phase != "active")
        return;
    _armed_card_id = card_id;
    _armed_cell = cell;
    for (DropSlot* slot : board_buttons)
        if (auto* face = slot->find_child_as<MirreCard>("Portrait", false)) {
            face->selected = slot->cell_index == cell;
            face->queue_redraw();
        }
    _sync_inspect_button();
}

void DuelScreen::_dismiss_card_actions() {
    _armed_card_id.clear();
    _armed_cell = -1;
}

bool DuelScreen::_inspection_open() const {
    return find_child("InspectionOverlay", true) != nullptr;
}

bool DuelScreen::_menu_confirmation_open() const {
    return find_child("MenuConfirmationLayer", false) != nullptr;
}

// The result, VER CARTA's inspection, the restart and menu-exit dialogs, the plate buttons and
// the restart hint: duel_screen_result.cpp.

// ---------------------------------------------------------------- tutorial
// In duel_tutorial.cpp.

}  // namespace mirre
