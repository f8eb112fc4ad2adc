// The duel screen's hooks: the points where its other modules (backdrop, layouts, drag and
// keyboard input, inspection and dialogs, result, tutorial) join the match loop. Each body here
// is the plainest behaviour that keeps a match playable by mouse; a module that takes a hook
// over replaces that body (and only that body) with a call into its own file.

#include <algorithm>

#include "audio/audio_manager.h"
#include "core/prenna_zaro_rules.h"
#include "engine/gui/button.h"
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

// The backdrop, the layouts, the resize handler and the hand reflow: duel_screen_layout.cpp.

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
