// The duel screen's result, card inspection and dialogs: the hooks of the match loop that open
// them, built from the standalone pieces of duel_result_overlay, duel_rewards_view and
// duel_dialogs.

#include "audio/audio_manager.h"
#include "core/player_progress.h"
#include "core/prenna_zaro_rules.h"
#include "engine/gui/gui_system.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/input_event.h"
#include "engine/scene/scene_tree.h"
#include "ui/drop_slot.h"
#include "ui/duel_dialogs.h"
#include "ui/duel_plates.h"
#include "ui/duel_result_overlay.h"
#include "ui/duel_screen.h"
#include "ui/mirre_card.h"
#include "ui/mode_frame_button.h"

namespace mirre {

// ---------------------------------------------------------------- plate buttons

DuelPlates::Cues DuelScreen::_plate_cues() {
    DuelPlates::Cues cues;
    // The cues are handed to buttons and overlays as callbacks, so they hold the screen weakly.
    // Once it is gone, the focus question answers false and playing a cue does nothing.
    const mv::WeakRef<DuelScreen> self(this);
    cues.focus_armed = [self] {
        const DuelScreen* screen = self.get();
        return screen && screen->_result_focus_sounds_armed;
    };
    cues.play = [self](std::string_view cue) {
        if (DuelScreen* screen = self.get())
            screen->_cue(cue);
    };
    return cues;
}

// The repeats of a held key do not arm the cue, only its first press. Nothing here disarms it;
// _show_result_overlay does, so the focus cue stays unarmed on a new result until the player moves
// the pointer or presses a key.
void DuelScreen::_observe_focus_arming(const mv::InputEvent& event) {
    // Every pointer motion and every fresh key arms the plate buttons' focus cue.
    if (event.type == mv::InputEvent::Type::MouseMotion ||
        (event.type == mv::InputEvent::Type::Key && event.pressed && !event.echo))
        _result_focus_sounds_armed = true;
}

std::unique_ptr<mv::Button> DuelScreen::_make_result_button(const std::string& caption,
                                                            const std::string& node_name,
                                                            mv::Vec2 minimum_size,
                                                            int caption_size) {
    return DuelPlates::make_result_button(caption, node_name, minimum_size, caption_size,
                                          _plate_cues());
}

void DuelScreen::_update_restart_hint() {
    auto* restart = find_child_as<ModeFrameButton>("NewButton");
    // The method only switches the gold look on. When the hint is not due it returns without
    // touching the button.
    if (!restart || !restart_hint_due(game, _tutorial_active))
        return;
    restart->gold_idle = true;
    restart->gold_hover = true;
    restart->set_tooltip_text(RESTART_HINT_TOOLTIP);
    restart->queue_redraw();
}

// ---------------------------------------------------------------- result

void DuelScreen::_show_result_overlay() {
    _result_focus_sounds_armed = false;
    for (const char* name : {"TurnInstruction", "StatusMessage"})
        if (auto* line = find_child_as<mv::Control>(name))
            line->hide();
    // Read before _tutorial_end runs below, and captured by value in the rematch action, which is
    // called much later.
    const bool tutorial = _tutorial_active;
    // The controls lose their focus mode and then the current owner lets go, so keyboard focus
    // cannot remain on the board beneath the result.
    for (mv::Control* control : _focus_controls)
        control->set_focus_mode(mv::FocusMode::None);
    if (tree())
        if (mv::Control* owner = mv::GuiSystem::of(*tree()).focus_owner();
            owner && is_ancestor_of(owner))
            owner->release_focus();
    if (AudioManager* a = audio())
        a->set_result_duck(true);

    // The win was recorded when the final state was adopted; the result only shows that record.
    DuelResultRecord record;
    // A complete match record takes precedence for both score and level. Without one, both come
    // from the game state itself.
    const SideScores scores =
        match_record.complete ? match_record.scores : PrennaZaroRules::scores(game);
    record.human_score = scores.human;
    record.ai_score = scores.ai;
    record.level = match_record.complete ? match_record.difficulty : game.difficulty;
    record.tutorial = tutorial;
    PlayerProgress* p = progress();
    // Rewards are filled in only for a recorded win outside the tutorial. Otherwise the record
    // keeps its defaults for them, and without player progress the backs are left out too.
    if (!tutorial && match_record.complete && match_record.outcome == "win") {
        record.earned_cards = match_record.earned_cards;
        record.unlocked_level = match_record.unlocked_level;
        if (p)
            record.earned_backs = backs_earned_since(match_record.backs_owned_before, *p);
    }
    // This comes before the overlay is built, because the overlay is given the same progress
    // object and should find the tutorial already completed in it.
    if (tutorial) {
        _tutorial_end();
        if (p)
            p->complete_tutorial();
    }

    DuelResultOverlay::Actions actions;
    actions.rematch = [this, tutorial] {
        if (tutorial)
            _start_first_match();
        else
            _new_round();
    };
    actions.return_to_menu = [this] { _return_after_finished_match(); };
    // The level is stored before _new_round is called, since _new_round takes no level of its own.
    actions.challenge = [this](const std::string& level) {
        if (AudioManager* a = audio())
            a->selected_difficulty = level;
        _new_round();
    };
    actions.leave_for_menu = [this] { _transition_to_menu(); };
    auto overlay = std::make_unique<DuelResultOverlay>(std::move(record), std::move(actions),
                                                       _plate_cues(), p);
    // Set while `overlay` still owns the object; after the move into add_child the pointer is
    // empty.
    overlay->face_maker = [this](const std::string& id) { return _make_face(id); };
    add_child(std::move(overlay));
}

// Marks the tutorial as done and selects "facil" before the round begins. If progress or audio is
// missing, that step is skipped and the round starts all the same.
void DuelScreen::_start_first_match() {
    if (PlayerProgress* p = progress())
        p->complete_tutorial();
    if (AudioManager* a = audio())
        a->selected_difficulty = "facil";
    _new_round();
}

// A finished match has nothing left to lose and leaves at once; in any other phase the player is
// asked first through _return_to_menu.
void DuelScreen::_return_after_finished_match() {
    if (game.phase == "complete")
        _transition_to_menu();
    else
        _return_to_menu();
}

// ---------------------------------------------------------------- inspection

void DuelScreen::_sync_inspect_button() {
    auto* inspect = find_child_as<ModeFrameButton>("InspectButton");
    if (!inspect)
        return;
    // An armed card or a selected one is enough. The button does not follow these ids by itself,
    // so code that changes either must call this for it to show.
    const bool enabled = !_armed_card_id.empty() || !selected_card_id.empty();
    inspect->set_disabled(!enabled);
    inspect->gold_idle = enabled;
    inspect->gold_hover = enabled;
    inspect->queue_redraw();
}

void DuelScreen::_open_inspection() {
    // Never on the result, and never under the opening throw, which covers the view.
    if (_inspection_open() || game.phase != "active" || game.turn == "pending" ||
        opening_panel_open())
        return;
    _cancel_gesture();
    // Gathers every card the player might mean (armed, focused or selected) and leaves the choice
    // to inspection_source. An empty answer means there is nothing to show.
    const InspectionAsk ask{_armed_card_id,     _armed_cell,     _focused_target,
                            focused_cell_index, focused_card_id, selected_card_id};
    const std::optional<InspectionSource> source = inspection_source(ask, game);
    if (!source) {
        // Only the status line changes: a rebuild here would take the view from under the player.
        _dismiss_card_actions();
        last_message = NOTHING_TO_INSPECT;
        _refresh_status();
        return;
    }

    mv::Control* refocus = nullptr;
    // A cell from 0 up to the number of board buttons means a card on the board, and focus will go
    // back to that cell. A card from the hand has no such cell and becomes the selection instead.
    if (source->cell >= 0 && source->cell < static_cast<int>(board_buttons.size())) {
        refocus = board_buttons[static_cast<std::size_t>(source->cell)];
    } else if (source->from_hand) {
        selected_card_id = source->card_id;
        for (MirreCard* face : hand_buttons) {
            face->selected = face->card_id == source->card_id;
            face->queue_redraw();
            if (face->selected)
                refocus = face;
        }
        // The cells light for the new selection as they do when the card is clicked.
        if (!_busy)
            _refresh_cell_marks();
    }
    // If neither case gave a control, focus returns to whatever holds it now. This has to be read
    // before the focus modes are cleared below.
    if (!refocus && tree())
        refocus = mv::GuiSystem::of(*tree()).focus_owner();

    const auto entry = game.catalog.find(source->card_id);
    // The match's own catalogue is asked first and the general one only when it lacks the id. If
    // neither knows the card, the method returns before any focus is taken away.
    const CardDefinition* data = entry != game.catalog.end()
                                     ? &entry->second
                                     : PrennaZaroRules::catalog_card(source->card_id);
    if (!data)
        return;
    _cue("card_inspect");
    // Held weakly, because the control may be freed while the inspection is open.
    _focus_before_inspection = mv::WeakRef<mv::Control>(refocus);
    _dismiss_card_actions();
    for (mv::Control* control : _focus_controls)
        control->set_focus_mode(mv::FocusMode::None);
    add_child(std::make_unique<DuelInspectionOverlay>(
        _make_face(source->card_id, source->owner, source->board_values), *data,
        DuelInspectionOverlay::Actions{[this] { _close_inspection(); }}, _plate_cues(),
        _keyboard_mode, progress()));
}

// The focus graph is applied first to undo the None modes set on opening. A mouse player then has
// any focus released again, while a keyboard player gets it back on the remembered control, or on
// the inspect button if that control is gone or out of the tree.
void DuelScreen::_close_inspection() {
    _apply_focus_graph("inspect");
    if (!_keyboard_mode) {
        if (tree())
            if (mv::Control* owner = mv::GuiSystem::of(*tree()).focus_owner())
                owner->release_focus();
        return;
    }
    call_deferred([this, back = _focus_before_inspection] {
        mv::Control* target = back.get();
        if (!target || !target->is_inside_tree())
            target = find_child_as<mv::Control>("InspectButton");
        if (target)
            target->grab_focus();
    });
}

// ---------------------------------------------------------------- dialogs

void DuelScreen::_request_restart() {
    // Neither dialog may already be open, so repeated presses cannot stack them.
    if (_menu_confirmation_open() || _restart_confirmation_open())
        return;
    // The first action is left empty: only the second one, which starts a new round, has work to
    // do here.
    add_child(std::make_unique<DuelRestartConfirmation>(
        DuelRestartConfirmation::Actions{{}, [this] { _new_round(); }}, _plate_cues()));
}

// Hides the opening panel while the question is shown. Both ways out of the dialog, closing and
// confirming, show it again.
void DuelScreen::_return_to_menu() {
    if (_menu_confirmation_open())
        return;
    _cancel_gesture();
    // The opening panel keeps running while the game is paused: it waits out of sight.
    if (mv::CanvasLayer* opening = _opening_layer.get())
        opening->set_visible(false);
    // The panel is looked up each time this runs, not captured as a pointer, because it may be
    // gone by the time the player answers.
    auto show_opening = [this] {
        if (mv::CanvasLayer* opening = _opening_layer.get())
            opening->set_visible(true);
    };
    DuelMenuConfirmation::Actions actions;
    actions.closed = show_opening;
    // A failed switch keeps the duel on screen, its opening panel with it.
    actions.confirmed = [this, show_opening] {
        show_opening();
        _transition_to_menu();
    };
    add_child(std::make_unique<DuelMenuConfirmation>(std::move(actions), _plate_cues()));
}

}  // namespace mirre
